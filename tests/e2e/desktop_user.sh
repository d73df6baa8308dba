# Shared by the end-to-end scripts that run a desktop program (a saver
# daemon, a locker) with Gourdlight, as an unprivileged user on a private
# Xvfb.  Sourced, after `set -euo pipefail`, with:
#   tool      the program that must be installed (the script skips without it)
#   user      the unprivileged user to make and run as
#   shown_log the file shown when the script fails
# It makes the scratch folder `work` (removed at the end with every process
# in `pids`), the user, and a private Xvfb named by `display` (800x600, a
# black root window, so that only the saver's figures are bright).

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; echo "--- $shown_log:"; cat "$shown_log" 2>/dev/null || true; exit 1; }
command -v "$tool" >/dev/null || skip "$tool is not installed"
[[ $(id -u) -eq 0 ]] || skip "needs root to make the unprivileged user $tool runs as"

work=$(mktemp -d)
chmod 755 "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
home=$work/home
mkdir -p "$home/bin"

Xvfb -displayfd 3 -screen 0 800x600x24 -br -nolisten tcp -noreset 3>"$work/number" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s "$work/number" ]] && break; sleep 0.1; done
display=":$(tr -dc 0-9 <"$work/number")"
[[ "$display" != ":" ]] || fail "Xvfb did not start"

# Waits up to 15 seconds for a condition (a command) to hold.
wait_for() {
  for _ in $(seq 75); do "$@" && return 0; sleep 0.2; done
  return 1
}
# A screenshot of the whole screen, $work/NAME.png, and its bright pixels.
shot() { import -display "$display" -window root "$work/$1.png" 2>/dev/null; }
bright() { convert "$work/$1.png" -colorspace Gray -threshold 15% -format '%[fx:round(mean*w*h)]' info:; }
