#!/usr/bin/env bash
# xsecurelock with Gourdlight as its saver module, started as the README
# says (the command is read out of the README, with this build's program in
# place of the installed one), by an unprivileged user on a private Xvfb:
# the screen shows the moving figures; a key brings xsecurelock's own
# password prompt over them while the animation goes on; when xsecurelock
# ends, the program ends with it.  Nothing here unlocks with a password:
# the user made for the test has none.
#
#   tests/e2e/xsecurelock_locker.sh BUILD/app/gourdlight SOURCE_DIR
#
# Exit code 0 when it passed, 1 when it failed, 77 when it cannot run here
# (no xsecurelock, or not root and so no user to run it as).
set -euo pipefail

binary=$(readlink -f "$1")
readme=$2/README.md
user=locker-test
skip() { echo "SKIP: $*"; exit 77; }
command -v xsecurelock >/dev/null || skip "xsecurelock is not installed"
[[ $(id -u) -eq 0 ]] || skip "needs root to make the unprivileged user xsecurelock runs as"

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- xsecurelock said:"; cat "$work/locker.log" 2>/dev/null || true; exit 1; }

# The README's command, under its "With xsecurelock" heading.
command_line=$(awk '/^### With xsecurelock/ { section = 1; next }
                    section && /^#/ { exit }
                    section && /^    XSECURELOCK_SAVER=/ { sub(/^    /, ""); print; exit }' "$readme")
[[ "$command_line" == "XSECURELOCK_SAVER=/usr/bin/gourdlight xsecurelock" ]] ||
  fail "the README's xsecurelock command is not the one tested here: \"$command_line\""

id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
home=$work/home
mkdir -p "$home"
# The user may not be able to reach the build tree.
install -m 755 "$binary" "$home/gourdlight"
chown -R "$user" "$home"
chmod 755 "$work"

Xvfb -displayfd 3 -screen 0 800x600x24 -br -nolisten tcp -noreset 3>"$work/number" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s "$work/number" ]] && break; sleep 0.1; done
display=":$(tr -dc 0-9 <"$work/number")"
[[ "$display" != ":" ]] || fail "Xvfb did not start"

runuser -u "$user" -- env -i DISPLAY="$display" HOME="$home" PATH="$PATH" \
  XSECURELOCK_SAVER="$home/gourdlight" xsecurelock >"$work/locker.log" 2>&1 &
locker=$!
pids+=($locker)

# Waits up to 15 seconds for a condition (a command) to hold.
wait_for() {
  for _ in $(seq 75); do "$@" && return 0; sleep 0.2; done
  return 1
}
shot() { import -display "$display" -window root "$work/$1.png" 2>/dev/null; }
# Orange and yellow figures count as bright; the prompt's text is white.
bright() { convert "$work/$1.png" -colorspace Gray -threshold 15% -format '%[fx:round(mean*w*h)]' info:; }
white() { convert "$work/$1.png" -fx '(r>0.78&&g>0.78&&b>0.78)?1:0' -format '%[fx:round(mean*w*h)]' info:; }
saver_pid() { pgrep -u "$user" -x gourdlight | head -1; }

figures_shown() { shot figures && (( $(bright figures) > 2000 )); }
wait_for figures_shown || fail "no figures on the screen"
sleep 0.5
shot later
moved=$(compare -metric AE "$work/figures.png" "$work/later.png" null: 2>&1 || true)
(( ${moved%% *} > 500 )) || fail "the figures did not move ($moved pixels changed)"
saver=$(saver_pid)
[[ -n "$saver" ]] && cmp -s "/proc/$saver/exe" "$binary" || fail "xsecurelock does not run the program as its saver"
(( $(white later) < 50 )) || fail "white on the screen before any key: $(white later) pixels"
echo "the figures move ($moved pixels changed in half a second), shown by pid $saver"

DISPLAY=$display xdotool key space
prompt_shown() { pgrep -u "$user" -x auth_x11 >/dev/null && shot prompt && (( $(white prompt) > 200 )); }
wait_for prompt_shown || fail "no password prompt after a key"
kill -0 "$saver" 2>/dev/null || fail "the saver ended when the prompt came"
(( $(bright prompt) > 2000 )) || fail "the figures went away under the prompt"
echo "a key brought xsecurelock's prompt ($(white prompt) white pixels) over the figures"

kill "$locker"
saver_gone() { ! kill -0 "$saver" 2>/dev/null; }
wait_for saver_gone || fail "the saver outlived xsecurelock"
echo "PASS"
