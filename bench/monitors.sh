#!/usr/bin/env bash
# What a second monitor costs: the saver's processor time and memory on one
# 1920x1080 monitor and on two of them side by side (one 3840x1080 X screen
# that RandR splits in two), in interleaved rounds of one run.  With two
# monitors the saver draws the first and a helper process the second, so the
# figures are the sums over the saver and its helpers: CPU from /proc/PID/stat,
# resident memory (RSS) and its proportional share (PSS, which counts the
# pages the processes share once) from /proc/PID/smaps_rollup; and the X
# server's CPU beside them.
#
#   bench/monitors.sh [--seconds N] [--rounds N] [--binary PATH]
#
# Gourdlight runs as `/s` with the default settings (an empty profile).
# Needs Xvfb and xrandr.  The machine should be otherwise idle.
set -euo pipefail

seconds=20
rounds=3
here=$(cd "$(dirname "$0")/.." && pwd)
binary=$here/build/release/app/gourdlight
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --binary) binary=$2; shift 2 ;;
    *) echo "usage: $0 [--seconds N] [--rounds N] [--binary PATH]" >&2; exit 2 ;;
  esac
done
[ -x "$binary" ] || { echo "no $binary: cmake --preset release && cmake --build --preset release" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "Xvfb is needed (apt-get install xvfb)" >&2; exit 2; }
command -v xrandr >/dev/null || { echo "xrandr is needed (apt-get install x11-xserver-utils)" >&2; exit 2; }

ticks=$(getconf CLK_TCK)
. "$here/bench/private_xvfb.sh"

# The saver and the helpers drawing its other monitors.
processes_of() {
  local saver=$1 pid
  echo "$saver"
  for pid in $(pgrep -f -- "--helper-of $saver( |\$)" || true); do echo "$pid"; done
}
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
# kB of one memory line (Rss: or Pss:) of a process.
memory_kb() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/smaps_rollup" 2>/dev/null || echo 0; }
sum() { awk '{ s += $1 } END { print s + 0 }'; }

# One run of `seconds` after a three-second warm-up on the display already
# started; prints the processes' CPU %, the X server's CPU %, the number of
# processes, and their RSS and PSS in MiB at the end.
measure() {
  mkdir -p "$work/profile"
  GOURDLIGHT_HOME=$work/profile "$binary" /s >/dev/null 2>&1 &
  local saver=$! pids p0 x0 p1 x1 rss pss
  sleep 3
  pids=$(processes_of "$saver")
  p0=$(for p in $pids; do cpu_ticks "$p"; done | sum); x0=$(cpu_ticks "$xpid")
  sleep "$seconds"
  p1=$(for p in $pids; do cpu_ticks "$p"; done | sum); x1=$(cpu_ticks "$xpid")
  rss=$(for p in $pids; do memory_kb "$p" Rss; done | sum)
  pss=$(for p in $pids; do memory_kb "$p" Pss; done | sum)
  kill "$saver" 2>/dev/null; wait "$saver" 2>/dev/null || true
  awk -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v s="$seconds" -v t="$ticks" -v n="$(echo "$pids" | wc -w)" \
    -v r="$rss" -v q="$pss" 'BEGIN { printf "%.2f %.2f %d %.1f %.1f\n", 100 * p / t / s, 100 * x / t / s, n, r / 1024, q / 1024 }'
}

# layout one|two: the display for it.
use_layout() {
  if [ "$1" = one ]; then
    start_xvfb 1920x1080
  else
    start_xvfb 3840x1080
    xrandr --setmonitor left 1920/508x1080/286+0+0 screen >/dev/null
    xrandr --setmonitor right 1920/508x1080/286+1920+0 none >/dev/null
  fi
}

: >"$work/samples"
for round in $(seq "$rounds"); do
  for layout in one two; do
    use_layout "$layout"
    read -r cpu xserver count rss pss < <(measure)
    stop_xvfb
    echo "$layout $cpu $xserver $count $rss $pss" >>"$work/samples"
    echo "  round $round, $layout monitor(s): $count process(es) CPU $cpu% X server $xserver% RSS $rss MiB PSS $pss MiB" >&2
  done
done

echo
echo "1920x1080 monitors, $seconds s a run, medians of $rounds interleaved rounds:"
printf '%-10s %10s %10s %10s %10s %10s\n' monitors processes "CPU %" "X CPU %" "RSS MiB" "PSS MiB"
for layout in one two; do
  column() { awk -v l="$layout" -v c="$1" '$1 == l { print $c }' "$work/samples" | median; }
  printf '%-10s %10s %10s %10s %10s %10s\n' "$layout" "$(column 4)" "$(column 2)" "$(column 3)" "$(column 5)" "$(column 6)"
done
