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
tool=xscreensaver
user=saverd-test
shown_log=/dev/null
. "$(dirname "$0")/desktop_user.sh"
shown_log=$home/log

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

as_user() { runuser -u "$user" -- env -i DISPLAY="$display" HOME="$home" PATH="$home/bin:$PATH" "$@"; }
as_user xscreensaver --no-splash --verbose --log "$home/log" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do as_user xscreensaver-command -version >/dev/null 2>&1 && break; sleep 0.1; done

log=$home/log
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
    shot "shot$round" && shown=$(bright "shot$round")
    (( shown > 3000 )) && break
  done
  (( shown > 3000 )) || fail "round $round: no figures on the screen ($shown bright pixels)"
  sleep 0.5
  shot "later$round"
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
  # Activated again while its graphics helper of this round still fades
  # back, the daemon starts no program: the next round waits for its end.
  gfx_ended() { ! pgrep -u "$user" -f xscreensaver-gfx >/dev/null; }
  wait_for gfx_ended || fail "round $round: the daemon's graphics helper did not end"
done

grep -q 'forked .*gourdlight' "$log" || fail "the daemon never started the program"
grep -q 'gourdlight) exited normally' "$log" || fail "the daemon did not see the program end normally"
if grep -E 'abnormally|crashed|core dumped|X Error|gourdlight: ' "$log"; then
  fail "the log shows an abnormal end"
fi
echo "--- what the daemon logged about the program:"
grep -E 'gourdlight' "$log" | sed 's/^/  /'
echo "PASS"
