#!/usr/bin/env bash
# The real program's processor time beside XScreenSaver's 2D hacks, each
# drawing full screen on the same private Xvfb: the process's own CPU and
# the X server's CPU while it runs, from /proc, in interleaved rounds, with
# the median of each reported and the ratios to Gourdlight's total.
#
#   bench/cpu_vs_hacks.sh [--seconds N] [--rounds N] [--sizes "1920x1080 3840x2160"] [--binary PATH]
#
# Gourdlight runs as `/s` with the default settings (an empty profile).  The
# hacks (popsquares, shadebobs, galaxy, from Debian's xscreensaver-data)
# run with -root at their own defaults; those not installed are left out
# (apt-get install xscreensaver-data).  Needs Xvfb.  The machine should be
# otherwise idle: on a shared one, use more rounds and read the medians.
set -euo pipefail

seconds=25
rounds=3
sizes="1920x1080 3840x2160"
here=$(cd "$(dirname "$0")/.." && pwd)
binary=$here/build/release/app/gourdlight
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --sizes) sizes=$2; shift 2 ;;
    --binary) binary=$2; shift 2 ;;
    *) echo "usage: $0 [--seconds N] [--rounds N] [--sizes \"WxH ...\"] [--binary PATH]" >&2; exit 2 ;;
  esac
done
[ -x "$binary" ] || { echo "no $binary: cmake --preset release && cmake --build --preset release" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "Xvfb is needed (apt-get install xvfb)" >&2; exit 2; }

hackdir=
for d in /usr/libexec/xscreensaver /usr/lib/xscreensaver; do [ -d "$d" ] && hackdir=$d && break; done
subjects=(gourdlight)
for hack in popsquares shadebobs galaxy; do
  if [ -n "$hackdir" ] && [ -x "$hackdir/$hack" ]; then subjects+=("$hack"); else echo "($hack not installed: left out)" >&2; fi
done

ticks=$(getconf CLK_TCK)
. "$here/bench/private_xvfb.sh"

# Processor ticks (user + system) a process has used so far.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }

# Runs one subject for `seconds` after a two-second warm-up; prints its
# CPU percentage and the X server's over that window.
measure() {
  local subject=$1 pid
  if [ "$subject" = gourdlight ]; then
    mkdir -p "$work/profile"
    GOURDLIGHT_HOME=$work/profile "$binary" /s >/dev/null 2>&1 &
  else
    "$hackdir/$subject" -root >/dev/null 2>&1 &
  fi
  pid=$!
  sleep 2
  local p0 x0 p1 x1
  p0=$(cpu_ticks "$pid"); x0=$(cpu_ticks "$xpid")
  sleep "$seconds"
  p1=$(cpu_ticks "$pid"); x1=$(cpu_ticks "$xpid")
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  awk -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v s="$seconds" -v t="$ticks" \
    'BEGIN { printf "%.2f %.2f\n", 100 * p / t / s, 100 * x / t / s }'
}


for size in $sizes; do
  start_xvfb "$size"
  : >"$work/samples"
  for round in $(seq "$rounds"); do
    for subject in "${subjects[@]}"; do
      read -r proc xserver < <(measure "$subject")
      echo "$subject $proc $xserver" >>"$work/samples"
      echo "  $size round $round: $subject process $proc% X server $xserver%" >&2
    done
  done
  stop_xvfb
  echo
  echo "$size, $seconds s a run, medians of $rounds interleaved rounds:"
  printf '| %-12s | %9s | %10s | %7s | %16s |\n' subject "process %" "X server %" "total %" "total / ours"
  printf '|%s|%s|%s|%s|%s|\n' -------------- ----------- ------------ --------- ------------------
  ours=
  for subject in "${subjects[@]}"; do
    proc=$(awk -v s="$subject" '$1 == s { print $2 }' "$work/samples" | median)
    xserver=$(awk -v s="$subject" '$1 == s { print $3 }' "$work/samples" | median)
    total=$(awk -v s="$subject" '$1 == s { print $2 + $3 }' "$work/samples" | median)
    [ -z "$ours" ] && ours=$total
    ratio=$(awk -v t="$total" -v o="$ours" 'BEGIN { if (o > 0) printf "%.2f", t / o; else print "-" }')
    printf '| %-12s | %9s | %10s | %7s | %16s |\n' "$subject" "$proc" "$xserver" "$total" "$ratio"
  done
done
