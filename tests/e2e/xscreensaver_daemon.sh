#!/usr/bin/env bash
# The real XScreenSaver daemon with Gourdlight as its only program, as a
# user would set it up: activated, the screen shows the moving figures; the
# daemon's log shows no abnormal end of the program when it blanks, changes
# program and unblanks, twice over.  The daemon refuses to run as root, so
# it runs as an unprivileged user made here, on a private Xvfb.
#
#   tests/e2e/xscreensaver_daemon.sh BUILD/app/gourdlight
#
# Exit code 0 when it passed, 1 when it failed, 77 when it cannot run here
# (no xscreensaver, or not root and so no user to run it as).
set -euo pipefail

binary=$(readlink -f "$1")
user=saverd-test
skip() { echo "SKIP: $*"; exit 77; }
command -v xscreensaver >/dev/null || skip "xscreensaver is not installed"
[[ $(id -u) -eq 0 ]] || skip "needs root to make the unprivileged user the daemon runs as"

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- daemon log:"; cat "$work/home/log" 2>/dev/null || true; exit 1; }

id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
home=$work/home
mkdir -p "$home"
# The daemon's user may not be able to reach the build tree.
install -m 755 "$binary" "$home/gourdlight"
cat >"$home/.xscreensaver" <<SETTINGS
timeout: 0:30:00
lock: False
splash: False
fade: False
unfade: False
mode: one
selected: 0
programs: $home/gourdlight -root \\n
SETTINGS
chown -R "$user" "$home"
chmod 755 "$work"

# A black root window, so that only the saver's figures are bright.
Xvfb -displayfd 3 -screen 0 800x600x24 -br -nolisten tcp -noreset 3>"$work/number" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s "$work/number" ]] && break; sleep 0.1; done
display=":$(tr -dc 0-9 <"$work/number")"
[[ "$display" != ":" ]] || fail "Xvfb did not start"

as_user() { runuser -u "$user" -- env -i DISPLAY="$display" HOME="$home" PATH="$PATH" "$@"; }
as_user xscreensaver --no-splash --verbose --log "$home/log" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do as_user xscreensaver-command -version >/dev/null 2>&1 && break; sleep 0.1; done

# Bright pixels on the screen now.
bright() {
  import -display "$display" -window root "$work/$1.png"
  convert "$work/$1.png" -colorspace Gray -threshold 15% -format '%[fx:round(mean*w*h)]' info:
}

for round in 1 2; do
  as_user xscreensaver-command -activate >/dev/null
  shown=0
  for _ in $(seq 50); do
    sleep 0.2
    shown=$(bright "shot$round")
    (( shown > 3000 )) && break
  done
  (( shown > 3000 )) || fail "round $round: no figures on the screen ($shown bright pixels)"
  sleep 0.5
  bright "later$round" >/dev/null
  moved=$(compare -metric AE "$work/shot$round.png" "$work/later$round.png" null: 2>&1 || true)
  (( ${moved%% *} > 500 )) || fail "round $round: the figures did not move ($moved pixels changed)"
  echo "round $round: $shown bright pixels, $moved changed half a second later"
  # The daemon ends the running program and starts it again: the log
  # reports how the first one ended.
  as_user xscreensaver-command -select 1 >/dev/null
  sleep 1.5
  as_user xscreensaver-command -deactivate >/dev/null
  sleep 1
done

log=$home/log
grep -q 'forked .*gourdlight' "$log" || fail "the daemon never started the program"
grep -q 'gourdlight) exited normally' "$log" || fail "the daemon did not see the program end normally"
if grep -E 'abnormally|crashed|core dumped|X Error|gourdlight: ' "$log"; then
  fail "the log shows an abnormal end"
fi
echo "--- what the daemon logged about the program:"
grep -E 'gourdlight' "$log" | sed 's/^/  /'
echo "PASS"
