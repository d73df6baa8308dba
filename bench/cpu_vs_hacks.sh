#!/usr/bin/env bash
# The real program's processor time beside XScreenSaver's 2D hacks and
# beside the floor of what showing its frames can cost, in the steady state:
# every subject runs at the same time, each alone on a private Xvfb of the
# same size, and after the ramp (the first ~50 s, in which the figures hop
# in one by one and each frame changes more than the one before) the
# process's own CPU and its X server's CPU are read from
# /proc/PID/task/*/schedstat (nanoseconds, not 10 ms ticks) over the
# measured window.  Rounds repeat that; medians are printed, with the ratio
# to `/s`'s total, and each subject's peak memory (VmHWM) and threads.
#
#   bench/cpu_vs_hacks.sh [--ramp S] [--seconds S] [--rounds N]
#                         [--sizes "1920x1080 3840x2160"] [--build DIR]
#
# Subjects: gourdlight `/s`, `-root` and `--fps /s` with the default
# settings (an empty profile); `limit`, bench_shm_limit, a bare client of
# ours that writes and sends only as many pixels per frame as the saver
# changes (MIT-SHM, one sync per frame); and the hacks popsquares,
# shadebobs and galaxy with -root at their own defaults (Debian's
# xscreensaver-data; those not installed are left out).  A quick look:
# --ramp 5 --seconds 5 --rounds 1 (the ramp then flatters the saver).
# The machine should be otherwise idle, with a core per subject to spare.
set -euo pipefail

ramp=50
seconds=20
rounds=3
sizes="1920x1080 3840x2160"
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build/release
while [ $# -gt 0 ]; do
  case $1 in
    --ramp) ramp=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --sizes) sizes=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "usage: $0 [--ramp S] [--seconds S] [--rounds N] [--sizes \"WxH ...\"] [--build DIR]" >&2; exit 2 ;;
  esac
done
binary=$build/app/gourdlight
limit=$build/bench/bench_shm_limit
for f in "$binary" "$limit"; do
  [ -x "$f" ] || { echo "no $f: cmake --preset release && cmake --build --preset release" >&2; exit 2; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is needed (apt-get install xvfb)" >&2; exit 2; }

hackdir=
for d in /usr/libexec/xscreensaver /usr/lib/xscreensaver; do [ -d "$d" ] && hackdir=$d && break; done
subjects=(s root fps limit)
for hack in popsquares shadebobs galaxy; do
  if [ -n "$hackdir" ] && [ -x "$hackdir/$hack" ]; then subjects+=("$hack"); else echo "($hack not installed: left out)" >&2; fi
done

. "$here/bench/private_xvfb.sh"

# Nanoseconds a process (all its threads) has run so far.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'; }
status_field() { awk -v f="$2:" '$1 == f { print $2 }' /proc/"$1"/status 2>/dev/null || echo 0; }

declare -A subject_pid
start_subject() {
  local name=$1
  mkdir -p "$work/profile-$name"
  case $name in
    s) DISPLAY=${xvfb_display[$name]} GOURDLIGHT_HOME=$work/profile-$name "$binary" /s >/dev/null 2>&1 & ;;
    root) DISPLAY=${xvfb_display[$name]} GOURDLIGHT_HOME=$work/profile-$name "$binary" -root >/dev/null 2>&1 & ;;
    fps) DISPLAY=${xvfb_display[$name]} GOURDLIGHT_HOME=$work/profile-$name "$binary" --fps /s >/dev/null 2>&1 & ;;
    limit) DISPLAY=${xvfb_display[$name]} "$limit" >/dev/null 2>&1 & ;;
    *) DISPLAY=${xvfb_display[$name]} "$hackdir/$name" -root >/dev/null 2>&1 & ;;
  esac
  subject_pid[$name]=$!
  pids+=($!)
}

for size in $sizes; do
  : >"$work/samples"
  for round in $(seq "$rounds"); do
    pids=()
    for name in "${subjects[@]}"; do start_named_xvfb "$name" "$size"; done
    for name in "${subjects[@]}"; do start_subject "$name"; done
    sleep "$ramp"
    declare -A p0 x0
    for name in "${subjects[@]}"; do
      p0[$name]=$(cpu_ns "${subject_pid[$name]}"); x0[$name]=$(cpu_ns "${xvfb_pid[$name]}")
    done
    start=$(date +%s.%N)
    sleep "$seconds"
    for name in "${subjects[@]}"; do
      p1=$(cpu_ns "${subject_pid[$name]}"); x1=$(cpu_ns "${xvfb_pid[$name]}")
      elapsed=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
      kb=$(status_field "${subject_pid[$name]}" VmHWM); threads=$(status_field "${subject_pid[$name]}" Threads)
      awk -v n="$name" -v p=$((p1 - ${p0[$name]})) -v x=$((x1 - ${x0[$name]})) -v s="$elapsed" -v kb="$kb" -v t="$threads" \
        'BEGIN { printf "%s %.3f %.3f %d %d\n", n, 100 * p / 1e9 / s, 100 * x / 1e9 / s, kb, t }' >>"$work/samples"
      tail -n1 "$work/samples" | awk -v z="$size" -v r="$round" '{ printf "  %s round %s: %s process %s%% X server %s%% peak %s kB threads %s\n", z, r, $1, $2, $3, $4, $5 }' >&2
    done
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
  done
  echo
  echo "$size, ${ramp} s ramp then ${seconds} s measured, all side by side, medians of $rounds rounds:"
  printf '| %-10s | %9s | %10s | %7s | %12s | %12s | %7s |\n' subject "process %" "X server %" "total %" "total / /s" "peak memory" threads
  printf '|%s|%s|%s|%s|%s|%s|%s|\n' ------------ ----------- ------------ --------- -------------- -------------- ---------
  ours=$(awk '$1 == "s" { print $2 + $3 }' "$work/samples" | median)
  for name in "${subjects[@]}"; do
    col() { awk -v s="$name" -v c="$1" '$1 == s { print $c }' "$work/samples" | median; }
    total=$(awk -v s="$name" '$1 == s { print $2 + $3 }' "$work/samples" | median)
    ratio=$(awk -v t="$total" -v o="$ours" 'BEGIN { if (o > 0) printf "%.2f", t / o; else print "-" }')
    label=$name
    case $name in s) label=/s ;; root) label=-root ;; fps) label="--fps /s" ;; esac
    printf '| %-10s | %9s | %10s | %7s | %12s | %9s kB | %7s |\n' "$label" "$(col 2)" "$(col 3)" "$total" "$ratio" \
      "$(col 4)" "$(col 5)"
  done
done
