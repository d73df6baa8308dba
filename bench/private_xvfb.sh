# Sourced by the bench scripts: a private Xvfb on a display number it picks
# itself, stopped when the script ends, and the median of a column of
# numbers.  Sets $work (a scratch directory) and $xpid.
work=$(mktemp -d)
xpid=
cleanup() {
  if [ -n "$xpid" ]; then kill "$xpid" 2>/dev/null || true; wait "$xpid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# start_xvfb WxH: starts it and points DISPLAY at it.
start_xvfb() {
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 "$1"x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xpid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  export DISPLAY=:$(head -n1 "$work/display")
}

stop_xvfb() { kill "$xpid" 2>/dev/null || true; wait "$xpid" 2>/dev/null || true; xpid=; }

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
