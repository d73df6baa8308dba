#!/usr/bin/env bash
# How soon a monitor plugged in while the saver runs shows its night, and how
# soon the night's process goes when the monitor is taken away again.  On a
# private 3840x1080 Xvfb that RandR shows as one 1920x1080 monitor, the saver
# runs with the biggest moon; the script then adds the right half as a second
# monitor (xrandr --setmonitor) and takes screenshots of it until the moon's
# white shows there, and removes it (--delmonitor) and looks at the processes
# until the helper is gone.  Each time is from xrandr's return to the first
# look that saw it, so it includes up to one screenshot's time (printed too).
#
#   bench/monitor_hotplug.sh [--rounds N] [--binary PATH]
#
# Needs Xvfb, xrandr, xsetroot and ImageMagick.
set -euo pipefail

rounds=5
here=$(cd "$(dirname "$0")/.." && pwd)
binary=$here/build/release/app/gourdlight
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --binary) binary=$2; shift 2 ;;
    *) echo "usage: $0 [--rounds N] [--binary PATH]" >&2; exit 2 ;;
  esac
done
[ -x "$binary" ] || { echo "no $binary: cmake --preset release && cmake --build --preset release" >&2; exit 2; }
for tool in Xvfb xrandr xsetroot import convert; do
  command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 2; }
done

. "$here/bench/private_xvfb.sh"

now_ms() { date +%s%3N; }
# White pixels in the right half of the screen.
white_on_right() {
  import -window root -crop 1920x1080+1920+0 +repage "$work/right.png" 2>/dev/null || { echo 0; return; }
  convert "$work/right.png" -fill black +opaque '#FFFFFF' -format '%[fx:int(mean*w*h+0.5)]' info:
}

: >"$work/samples"
for round in $(seq "$rounds"); do
  start_xvfb 3840x1080
  xsetroot -solid '#00A000'
  xrandr --setmonitor left 1920/508x1080/286+0+0 screen >/dev/null
  mkdir -p "$work/profile"
  GOURDLIGHT_HOME=$work/profile "$binary" --harvest-moon 3 /s >/dev/null 2>&1 &
  saver=$!
  sleep 2
  shot_start=$(now_ms); white_on_right >/dev/null; shot_ms=$(( $(now_ms) - shot_start ))
  xrandr --setmonitor right 1920/508x1080/286+1920+0 none >/dev/null
  added=$(now_ms)
  until [ "$(white_on_right)" -gt 5000 ]; do
    [ $(( $(now_ms) - added )) -lt 10000 ] || { echo "the added monitor showed no night in 10 s" >&2; exit 1; }
  done
  night_ms=$(( $(now_ms) - added ))
  xrandr --delmonitor right >/dev/null
  removed=$(now_ms)
  while pgrep -f -- "--helper-of $saver( |\$)" >/dev/null; do
    [ $(( $(now_ms) - removed )) -lt 10000 ] || { echo "the helper outlived its monitor by 10 s" >&2; exit 1; }
    sleep 0.01
  done
  gone_ms=$(( $(now_ms) - removed ))
  kill "$saver"; wait "$saver" 2>/dev/null || true
  stop_xvfb
  echo "$night_ms $gone_ms $shot_ms" >>"$work/samples"
  echo "  round $round: night on the added monitor after $night_ms ms, helper gone $gone_ms ms after removal (a screenshot takes $shot_ms ms)" >&2
done
echo
echo "medians of $rounds rounds: added monitor's night $(cut -d' ' -f1 "$work/samples" | median) ms," \
  "removed monitor's helper gone $(cut -d' ' -f2 "$work/samples" | median) ms," \
  "one screenshot $(cut -d' ' -f3 "$work/samples" | median) ms"
