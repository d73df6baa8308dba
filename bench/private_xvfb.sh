# Sourced by the bench scripts: private Xvfbs on display numbers they pick
# themselves, stopped (with every process listed in $pids) when the script
# ends, and the median of a column of numbers.  Sets $work (a scratch
# directory) and $xpid.
work=$(mktemp -d)
xpid=
pids=()
declare -A xvfb_pid xvfb_display
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  if [ -n "$xpid" ]; then kill "$xpid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# start_named_xvfb NAME WxH: one of several at once; sets xvfb_pid[NAME] and
# xvfb_display[NAME], and lists it in $pids.
start_named_xvfb() {
  local name=$1 size=$2
  : >"$work/display-$name"
  Xvfb -displayfd 3 -screen 0 "$size"x24 -nolisten tcp -noreset 3>"$work/display-$name" >"$work/xvfb-$name.log" 2>&1 &
  xvfb_pid[$name]=$!
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display-$name" ] && break; sleep 0.1; done
  [ -s "$work/display-$name" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb-$name.log" >&2; exit 1; }
  xvfb_display[$name]=:$(head -n1 "$work/display-$name")
}

# start_xvfb WxH: the one display of a script; starts it and points DISPLAY at it.
start_xvfb() {
  start_named_xvfb main "$1"
  xpid=${xvfb_pid[main]}
  export DISPLAY=${xvfb_display[main]}
}

stop_xvfb() { kill "$xpid" 2>/dev/null || true; wait "$xpid" 2>/dev/null || true; xpid=; }

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
