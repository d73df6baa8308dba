#!/usr/bin/env bash
# The web page beside the desktop saver on the same machine: the page's size
# (plain and gzip -9), its frame rate in Debian's Chromium (headless), and
# the processor time of the browser's processes beside that of `gourdlight
# /s` plus its X server on a private Xvfb of the same size, in interleaved
# rounds, with the median of each.
#
#   bench/web_page.sh [SECONDS [ROUNDS [WxH]]]     (default 20 3 1024x768)
#
# $GOURDLIGHT_BINARY names another desktop build than the release one.
# Needs build/web (cmake --preset web && cmake --build --preset web), a
# release build, tests/web's playwright-core (npm ci there), chromium, Xvfb.
# Headless Chromium draws in software (--disable-gpu), so its figure
# includes the compositing a GPU would take over.
set -euo pipefail

seconds=${1:-20}
rounds=${2:-3}
size=${3:-1024x768}
here=$(cd "$(dirname "$0")/.." && pwd)
binary=${GOURDLIGHT_BINARY:-$here/build/release/app/gourdlight}
[ -x "$binary" ] || { echo "no $binary: cmake --preset release && cmake --build --preset release" >&2; exit 2; }
[ -f "$here/build/web/index.wasm" ] || { echo "no build/web: cmake --preset web && cmake --build --preset web" >&2; exit 2; }
. "$here/bench/private_xvfb.sh"

echo "page files (bytes, plain / gzip -9):"
total=0
for file in index.html index.js index.wasm; do
  plain=$(stat -c %s "$here/build/web/$file")
  packed=$(gzip -9 -c "$here/build/web/$file" | wc -c)
  total=$((total + plain))
  echo "  $file $plain / $packed"
done
echo "  in all $total"

hz=$(getconf CLK_TCK)
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
for round in $(seq "$rounds"); do
  read -r rate cpu < <(env -u DISPLAY -u WAYLAND_DISPLAY node "$here/bench/web_page.mjs" "$here/build/web" "$seconds" "${size%x*}" "${size#*x}")
  echo "$rate" >>"$work/page-rate"
  echo "$cpu" >>"$work/page-cpu"

  start_xvfb "$size"
  GOURDLIGHT_HOME=$work "$binary" /s &
  saver=$!
  sleep 2
  s0=$(ticks $saver); x0=$(ticks $xpid)
  sleep "$seconds"
  s1=$(ticks $saver); x1=$(ticks $xpid)
  kill "$saver"; wait "$saver" 2>/dev/null || true
  stop_xvfb
  awk -v t=$((s1 - s0 + x1 - x0)) -v hz="$hz" 'BEGIN { printf "%.2f\n", t / hz }' >>"$work/saver-cpu"
  echo "round $round: page $rate presents/s, Chromium $cpu s; /s with Xvfb $(tail -n1 "$work/saver-cpu") s"
done
echo "median over $rounds rounds of $seconds s at $size:"
echo "  page: $(median <"$work/page-rate") presents per second, Chromium $(median <"$work/page-cpu") s of processor time"
echo "  /s:   $(median <"$work/saver-cpu") s of processor time (the program and its Xvfb)"
