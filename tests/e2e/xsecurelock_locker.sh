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
tool=xsecurelock
user=locker-test
shown_log=/dev/null
. "$(dirname "$0")/desktop_user.sh"
shown_log=$work/locker.log

# The README's command, under its "With xsecurelock" heading.
command_line=$(awk '/^### With xsecurelock/ { section = 1; next }
                    section && /^#/ { exit }
                    section && /^    XSECURELOCK_SAVER=/ { sub(/^    /, ""); print; exit }' "$readme")
[[ "$command_line" == "XSECURELOCK_SAVER=/usr/bin/gourdlight xsecurelock" ]] ||
  fail "the README's xsecurelock command is not the one tested here: \"$command_line\""

# The user may not be able to reach the build tree.
install -m 755 "$binary" "$home/gourdlight"
chown -R "$user" "$home"

runuser -u "$user" -- env -i DISPLAY="$display" HOME="$home" PATH="$PATH" \
  XSECURELOCK_SAVER="$home/gourdlight" xsecurelock >"$work/locker.log" 2>&1 &
locker=$!
pids+=($locker)

# Orange and yellow figures count as bright; the prompt's text is white.
# A pixel is white when each of its channels is above the threshold: the
# least of the three thresholded channels.
white() {
  convert "$work/$1.png" -channel RGB -threshold 78% -separate -evaluate-sequence min \
    -format '%[fx:round(mean*w*h)]' info:
}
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
