#!/usr/bin/env bash
# Start-up, memory, threads and exit of the real program on a private Xvfb,
# measured from outside (bench_startup_probe): the time from starting
# `gourdlight /s` until its black covers the desktop, and until its first
# animated frame is on the screen (the large moon's white at its centre;
# each tick shows the frame the tick before composed, so that is two frame
# periods after the saver starts its timer), its peak memory (VmHWM) and its threads after it ran a
# while, and the time from a key press to the end of the process.  A second
# part runs the largest scene at a frame period of 1 ms and counts the
# frames that reach the screen (bench_present_counter, preloaded).  A third
# part ends each mode (/s, -root, --fps /s, --window-id in a window the probe
# maps as a daemon would, and /s with password protection) with SIGTERM
# instead of a key, at the default frame period and at 200 ms (the large
# moon on, so that the probe sees the first frame at once), and gives the
# time from the signal to the end of the process, each mode's time to a
# covered desktop, its peak memory and its threads.
#
#   bench/startup.sh [--runs N] [--size WxH] [--busy-seconds N] [--binary PATH]
#
# Needs the release build (cmake --preset release && cmake --build --preset
# release) and Xvfb; --binary measures another build of the program (an
# older one, say) with the same probe.  Medians of the runs are printed; on
# a shared machine use more runs.  Xlib keeps no compiled Compose table for
# root: run it as an ordinary user to see the start a user sees.
set -euo pipefail

runs=5
size=1920x1080
busy=10
binary=
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build/release
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --busy-seconds) busy=$2; shift 2 ;;
    --binary) binary=$2; shift 2 ;;
    *) echo "usage: $0 [--runs N] [--size WxH] [--busy-seconds N] [--binary PATH]" >&2; exit 2 ;;
  esac
done
binary=${binary:-$build/app/gourdlight}
probe=$build/bench/bench_startup_probe
counter=$build/bench/libbench_present_counter.so
for f in "$binary" "$probe" "$counter"; do
  [ -e "$f" ] || { echo "no $f: cmake --preset release && cmake --build --preset release" >&2; exit 2; }
done

. "$here/bench/private_xvfb.sh"
start_xvfb "$size"

field() { sed -n "s/.*\\b$1=\\([-0-9.]*\\).*/\\1/p"; }

# The desktop is painted so that the saver's black can be told from it.
command -v xsetroot >/dev/null || { echo "xsetroot is needed (apt-get install x11-xserver-utils)" >&2; exit 2; }
xsetroot -solid '#336699'

# The large moon is drawn in the first frame; its centre is (750, 300) on
# the saver's screen, which is the display halved where it is at least 3000
# pixels wide.
scale=1
[ "${size%%x*}" -lt 3000 ] || scale=2
moon_x=$((750 * scale))
moon_y=$((300 * scale))
mkdir -p "$work/profile"
printf '[ScreenSaver.Gourdlight]\nHarvest Moon=3\n' >"$work/profile/control.ini"
: >"$work/runs"
for run in $(seq "$runs"); do
  GOURDLIGHT_HOME=$work/profile "$probe" "$moon_x" "$moon_y" 1500 -- "$binary" /s >>"$work/runs" 2>"$work/threads-$run"
  tail -n1 "$work/runs" >&2
done
echo "gourdlight /s on $size, medians of $runs runs:"
echo "  desktop covered:           $(field covered_ms <"$work/runs" | median) ms after start"
echo "  first frame on the screen: $(field first_frame_ms <"$work/runs" | median) ms after start"
echo "  peak memory (VmHWM):       $(field peak_kb <"$work/runs" | median) kB"
echo "  threads after 1.5 s:       $(field threads <"$work/runs" | median) ($(sed 's/.*: //' "$work/threads-1" | sort | uniq -c | tr -s ' ' | paste -sd, -))"
echo "  exit after the key:        $(field exit_ms <"$work/runs" | median) ms (exit code $(field exit_code <"$work/runs" | median))"

# The largest scene at the shortest frame period.
printf '[ScreenSaver.Gourdlight]\nRefresh Speed=1\nJack-O-Lanterns=1000\nPumpkins=1000\nWitches=100\nHarvest Moon=3\n' \
  >"$work/profile/control.ini"
: >"$work/busy"
for run in $(seq "$runs"); do
  GOURDLIGHT_HOME=$work/profile LD_PRELOAD=$counter GOURDLIGHT_PRESENT_COUNT=$work/count \
    "$probe" "$moon_x" "$moon_y" $((busy * 1000)) -- "$binary" /s >>"$work/busy" 2>/dev/null
  presents=$(field presents <"$work/count"); seconds=$(field seconds <"$work/count")
  echo "$(tail -n1 "$work/busy") rate=$(awk -v p="$presents" -v s="$seconds" 'BEGIN { printf "%.1f", (s > 0 ? p / s : 0) }')" >>"$work/busy-rates"
  tail -n1 "$work/busy-rates" >&2
done
echo "Refresh Speed=1, 1000/1000/100 figures, large moon, $busy s, medians of $runs runs:"
echo "  frames on the screen:      $(field rate <"$work/busy-rates" | median) a second"
echo "  exit after the key:        $(field exit_ms <"$work/busy-rates" | median) ms"

# Each mode ended by SIGTERM, at the default period and at 200 ms.
: >"$work/signals"
for period in default 200; do
  for mode in "/s" "-root" "--fps /s" "--window-id %WINDOW%" "protected /s"; do
    arguments=$mode
    probe_options=(--sigterm)
    {
      # The moon again, so that the probe sees the first frame and moves on.
      printf '[ScreenSaver.Gourdlight]\nHarvest Moon=3\n'
      [ "$period" = default ] || echo "Refresh Speed=$period"
      case $mode in
        # The protected saver takes the grab before it shows anything.
        protected*) printf 'PWProtected=1\n\n[ScreenSaver]\nPassword=X\n'; arguments=${mode#protected } ;;
        *%WINDOW%*) probe_options+=(--host-window) ;;
      esac
    } >"$work/profile/control.ini"
    : >"$work/mode"
    for run in $(seq "$runs"); do
      # -root leaves its last frame on the desktop: painted again each run.
      xsetroot -solid '#336699'
      # shellcheck disable=SC2086 # the mode is one or two words
      GOURDLIGHT_HOME=$work/profile "$probe" "${probe_options[@]}" "$moon_x" "$moon_y" 1500 -- "$binary" $arguments >>"$work/mode" 2>/dev/null
    done
    printf '%-20s period %-7s: SIGTERM to exit %s ms (exit code %s), desktop covered %s ms after start, peak %s kB, %s threads\n' \
      "$mode" "$period" "$(field exit_ms <"$work/mode" | median)" "$(field exit_code <"$work/mode" | median)" \
      "$(field covered_ms <"$work/mode" | median)" "$(field peak_kb <"$work/mode" | median)" \
      "$(field threads <"$work/mode" | median)" | tee -a "$work/signals"
  done
done
