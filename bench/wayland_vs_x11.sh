#!/usr/bin/env bash
# The saver's cost on Wayland beside X11 at one screen size: its own CPU,
# the display server's CPU (sway with the pixman renderer, or Xvfb) and the
# saver's peak resident memory (VmHWM), in interleaved rounds, medians
# reported; and on Wayland the time from the start until grim shows no pixel
# of the desktop's colour (the cover, or with --protected the session lock).
#
#   bench/wayland_vs_x11.sh [--seconds N] [--rounds N] [--size WxH] [--protected] [--binary PATH]
#
# sway refuses root: run as root, the compositor and the saver run as the
# unprivileged user "gourdlight" (made when missing).  Needs sway, swaybg,
# grim and Xvfb; --protected needs sway 1.8 or later (the session lock).
set -euo pipefail

seconds=20
rounds=3
size=1920x1080
protected=0
here=$(cd "$(dirname "$0")/.." && pwd)
binary=$here/build/release/app/gourdlight
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --protected) protected=1; shift ;;
    --binary) binary=$2; shift 2 ;;
    *) echo "usage: $0 [--seconds N] [--rounds N] [--size WxH] [--protected] [--binary PATH]" >&2; exit 2 ;;
  esac
done
[ -x "$binary" ] || { echo "no $binary: cmake --preset release && cmake --build --preset release" >&2; exit 2; }
for tool in sway swaybg grim Xvfb; do command -v $tool >/dev/null || { echo "$tool is needed" >&2; exit 2; }; done

ticks=$(getconf CLK_TCK)
. "$here/bench/private_xvfb.sh"
chmod 755 "$work"
user=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
  user=gourdlight
  id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
fi
install -m 755 "$binary" "$work/gourdlight"
mkdir -p "$work/run" "$work/home"
chown "$user" "$work/run" "$work/home"
chmod 700 "$work/run"
if [ "$protected" -eq 1 ]; then
  # Protection on; the password is never typed here, so any stored one will do.
  printf '[ScreenSaver.Gourdlight]\nPWProtected=1\n\n[ScreenSaver]\nPassword=X\n' >"$work/home/control.ini"
  chown "$user" "$work/home/control.ini"
fi

as_user() {
  setpriv --reuid="$user" --regid="$(id -g "$user")" --init-groups \
    env -i PATH=/usr/bin:/bin HOME="$work/home" GOURDLIGHT_HOME="$work/home" XDG_RUNTIME_DIR="$work/run" "$@"
}
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
peak_kib() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0; }
now_ms() { date +%s%3N; }

# Prints "saver% server% peakKiB" for a saver `pid` beside server `server`.
sample() {
  local pid=$1 server=$2 p0 s0 p1 s1 peak
  sleep 2
  p0=$(cpu_ticks "$pid"); s0=$(cpu_ticks "$server")
  sleep "$seconds"
  p1=$(cpu_ticks "$pid"); s1=$(cpu_ticks "$server"); peak=$(peak_kib "$pid")
  awk -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v n="$seconds" -v t="$ticks" -v k="$peak" \
    'BEGIN { printf "%.2f %.2f %d\n", 100 * p / t / n, 100 * s / t / n, k }'
}

wayland_round() {
  cat >"$work/config" <<CONFIG
xwayland disable
output HEADLESS-1 mode $size pos 0 0
output * bg #3465a4 solid_color
CONFIG
  chmod 644 "$work/config"
  rm -rf "$work/run"/*
  as_user env WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 sway -c "$work/config" \
    >"$work/sway.log" 2>&1 &
  local sway=$! socket=
  for _ in $(seq 100); do socket=$(ls "$work/run" 2>/dev/null | grep -E '^wayland-[0-9]+$' | head -1); [ -n "$socket" ] && break; sleep 0.1; done
  [ -n "$socket" ] || { echo "sway did not start" >&2; cat "$work/sway.log" >&2; exit 1; }
  # The shell's background job is a subshell around it: the compositor's own
  # process is the newest sway of the user.
  sway=$(pgrep -n -u "$user" -x sway)
  sleep 1
  local start=$(now_ms) covered=
  as_user env WAYLAND_DISPLAY="$socket" "$work/gourdlight" /s >"$work/saver.log" 2>&1 &
  local saver=$!
  for _ in $(seq 400); do
    as_user env WAYLAND_DISPLAY="$socket" grim "$work/home/shot.png" 2>/dev/null || true
    if [ -s "$work/home/shot.png" ] &&
       [ "$(convert "$work/home/shot.png" -fill black +opaque '#3465a4' -fill white -opaque '#3465a4' -format '%[fx:round(mean*w*h)]' info:)" = 0 ]; then
      covered=$(( $(now_ms) - start )); break
    fi
  done
  local pid
  pid=$(pgrep -n -u "$user" -x gourdlight || echo "$saver")
  read -r proc server peak < <(sample "$pid" "$sway")
  kill -9 "$pid" 2>/dev/null || true
  kill "$sway" 2>/dev/null || true
  wait 2>/dev/null || true
  : "$saver"
  echo "wayland $proc $server $peak ${covered:-never}"
}

x11_round() {
  start_xvfb "$size"
  mkdir -p "$work/x11home"
  GOURDLIGHT_HOME=$work/x11home "$binary" /s >/dev/null 2>&1 &
  local pid=$!
  read -r proc server peak < <(sample "$pid" "$xpid")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  stop_xvfb
  echo "x11 $proc $server $peak -"
}

: >"$work/samples"
for round in $(seq "$rounds"); do
  for run in wayland_round x11_round; do
    line=$($run)
    echo "$line" >>"$work/samples"
    echo "  round $round: $line (backend saver% server% peakKiB ms-to-covered)" >&2
  done
done
echo
echo "$size, $seconds s a run, medians of $rounds interleaved rounds$([ "$protected" -eq 1 ] && echo ', protected'):"
for backend in wayland x11; do
  grep "^$backend " "$work/samples" >"$work/$backend" || true
  printf '  %-8s saver %6s%%  server %6s%%  peak %6s KiB' "$backend" \
    "$(awk '{ print $2 }' "$work/$backend" | median)" "$(awk '{ print $3 }' "$work/$backend" | median)" \
    "$(awk '{ print $4 }' "$work/$backend" | median)"
  [ "$backend" = wayland ] && printf '  covered after %s ms' "$(awk '{ print $5 }' "$work/$backend" | median)"
  echo
done
