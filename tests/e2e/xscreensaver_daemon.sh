#!/usr/bin/env bash
# The real XScreenSaver daemon with Gourdlight as its only program, set up
# exactly as the README says: its ~/.xscreensaver is the README's lines, read
# out of the README, and `gourdlight` is found on the PATH.  The daemon takes
# the README's idle time; activated, the screen shows the moving figures of
# that very program; the daemon's log shows no abnormal end of the program
# when it blanks, restarts the program and unblanks, twice over.  The daemon
# refuses to run as root, so it runs as an unprivileged user made here, on a
# private Xvfb.
#
#   tests/e2e/xscreensaver_daemon.sh BUILD/app/gourdlight SOURCE_DIR
#
# Exit code 0 when it passed, 1 when it failed, 77 when it cannot run here
# (no xscreensaver, or not root and so no user to run it as).
set -euo pipefail

binary=$(readlink -f "$1")
readme=$2/README.md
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
mkdir -p "$home/bin"
# The daemon's user may not be able to reach the build tree.
install -m 755 "$binary" "$home/bin/gourdlight"
# The indented block under the README's "With XScreenSaver" heading.
awk '/^### With XScreenSaver/ { section = 1; next }
     section && /^#/ { exit }
     section && /^    / { block = 1; sub(/^    /, ""); print; next }
     block { exit }' "$readme" >"$home/.xscreensaver"
grep -q '^programs: *gourdlight ' "$home/.xscreensaver" || fail "no programs: line for gourdlight in the README's block"
echo "--- ~/.xscreensaver, from the README:"
sed 's/^/  /' "$home/.xscreensaver"
timeout=$(sed -n 's/^timeout: *\([0-9]*\):\([0-9]*\):\([0-9]*\) *$/\1 \2 \3/p' "$home/.xscreensaver")
[[ -n "$timeout" ]] || fail "no timeout: H:MM:SS line in the README's block"
read -r hours minutes seconds <<<"$timeout"
idle_seconds=$((10#$hours * 3600 + 10#$minutes * 60 + 10#$seconds))
chown -R "$user" "$home"
chmod 755 "$work"

# A black root window, so that only the saver's figures are bright.
Xvfb -displayfd 3 -screen 0 800x600x24 -br -nolisten tcp -noreset 3>"$work/number" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s "$work/number" ]] && break; sleep 0.1; done
display=":$(tr -dc 0-9 <"$work/number")"
[[ "$display" != ":" ]] || fail "Xvfb did not start"

as_user() { runuser -u "$user" -- env -i DISPLAY="$display" HOME="$home" PATH="$home/bin:$PATH" "$@"; }
as_user xscreensaver --no-splash --verbose --log "$home/log" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do as_user xscreensaver-command -version >/dev/null 2>&1 && break; sleep 0.1; done

# Bright pixels on the screen now.
bright() {
  import -display "$display" -window root "$work/$1.png"
  convert "$work/$1.png" -colorspace Gray -threshold 15% -format '%[fx:round(mean*w*h)]' info:
}

log=$home/log
# Waits up to 15 seconds for a condition (a command) to hold.
wait_for() {
  for _ in $(seq 75); do "$@" && return 0; sleep 0.2; done
  return 1
}
# Debian 12's daemon logs the idle time it took from the file (Debian 13's
# no longer does): with settings it could not read it would be 36000.
started_up() { grep -q 'running in process' "$log"; }
wait_for started_up || fail "the daemon did not start"
if grep -q 'blank after:' "$log"; then
  grep -q "blank after: $idle_seconds\$" "$log" ||
    fail "the daemon did not take the README's idle time of $idle_seconds s: $(grep 'blank after' "$log")"
  echo "the daemon blanks after $idle_seconds idle seconds, as the README says"
fi

forks() { grep -c 'forked .*gourdlight' "$log" || true; }
normal_ends() { grep -c 'gourdlight) exited normally' "$log" || true; }
unblanked() { as_user xscreensaver-command -time 2>/dev/null | grep -q 'non-blanked'; }

for round in 1 2; do
  as_user xscreensaver-command -activate >/dev/null
  shown=0
  for _ in $(seq 75); do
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
  # The program the daemon runs is the one given (found on its PATH, or
  # where it is installed, through the daemon's own directory of programs).
  running=$(pgrep -u "$user" -x gourdlight | head -1)
  [[ -n "$running" ]] && cmp -s "/proc/$running/exe" "$binary" ||
    fail "round $round: the daemon does not run $binary"
  # The daemon ends the running program and starts it again: the log
  # reports how the first one ended.
  started=$(forks)
  ended=$(normal_ends)
  as_user xscreensaver-command -select 1 >/dev/null
  restarted() { (( $(forks) > started && $(normal_ends) > ended )); }
  wait_for restarted || fail "round $round: the daemon did not restart the program"
  as_user xscreensaver-command -deactivate >/dev/null
  wait_for unblanked || fail "round $round: the daemon did not unblank"
done

grep -q 'forked .*gourdlight' "$log" || fail "the daemon never started the program"
grep -q 'gourdlight) exited normally' "$log" || fail "the daemon did not see the program end normally"
if grep -E 'abnormally|crashed|core dumped|X Error|gourdlight: ' "$log"; then
  fail "the log shows an abnormal end"
fi
echo "--- what the daemon logged about the program:"
grep -E 'gourdlight' "$log" | sed 's/^/  /'
echo "PASS"
