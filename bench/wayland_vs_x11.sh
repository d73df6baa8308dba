#!/usr/bin/env bash
# The saver's cost on Wayland beside X11 at one screen size: its own CPU,
# the display server's CPU (sway with the pixman renderer, or Xvfb) and the
# saver's peak resident memory (VmHWM), in interleaved rounds, medians
# reported; and on Wayland the time from the start until grim shows no pixel
# of the desktop's colour and the night on every output (the cover, or with
# --protected the session lock).  With --outputs N the Wayland desktop has N
# outputs of that size side by side, and the helpers that draw the further
# outputs' nights are measured too: their CPU together, and the largest
# peak memory of one (X11 keeps one screen).
#
#   bench/wayland_vs_x11.sh [--seconds N] [--rounds N] [--size WxH] [--outputs N] [--protected] [--binary PATH]
#
# sway refuses root: run as root, the compositor and the saver run as the
# unprivileged user "gourdlight" (made when missing).  Needs sway, swaybg,
# grim and Xvfb; --protected needs sway 1.8 or later (the session lock).
set -euo pipefail

seconds=20
rounds=3
size=1920x1080
outputs=1
protected=0
here=$(cd "$(dirname "$0")/.." && pwd)
binary=$here/build/release/app/gourdlight
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --outputs) outputs=$2; shift 2 ;;
    --protected) protected=1; shift ;;
    --binary) binary=$2; shift 2 ;;
    *) echo "usage: $0 [--seconds N] [--rounds N] [--size WxH] [--outputs N] [--protected] [--binary PATH]" >&2; exit 2 ;;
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

# The CPU ticks of the saver's helpers together, and the largest peak of one.
helpers_of() { pgrep -P "$1" -x gourdlight || true; }
helper_ticks() { local sum=0 h; for h in $(helpers_of "$1"); do sum=$((sum + $(cpu_ticks "$h"))); done; echo "$sum"; }
helper_peak() { local most=0 h k; for h in $(helpers_of "$1"); do k=$(peak_kib "$h"); [ "$k" -gt "$most" ] && most=$k; done; echo "$most"; }

# Prints "saver% server% peakKiB helpers% helperPeakKiB" for a saver `pid`
# beside server `server`.
sample() {
  local pid=$1 server=$2 p0 s0 h0 p1 s1 h1 peak
  sleep 2
  p0=$(cpu_ticks "$pid"); s0=$(cpu_ticks "$server"); h0=$(helper_ticks "$pid")
  sleep "$seconds"
  p1=$(cpu_ticks "$pid"); s1=$(cpu_ticks "$server"); h1=$(helper_ticks "$pid"); peak=$(peak_kib "$pid")
  awk -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v h=$((h1 - h0)) -v n="$seconds" -v t="$ticks" -v k="$peak" \
    -v hk="$(helper_peak "$pid")" \
    'BEGIN { printf "%.2f %.2f %d %.2f %d\n", 100 * p / t / n, 100 * s / t / n, k, 100 * h / t / n, hk }'
}

# Pixels of the desktop's colour, and pixels not black, in a picture.
desktop_pixels() { convert "$1" -fill black +opaque '#3465a4' -fill white -opaque '#3465a4' -format '%[fx:round(mean*w*h)]' info:; }
lit_pixels() { convert "$1" -fill white +opaque black -format '%[fx:round(mean*w*h)]' info:; }

# Whether every output shows the night and none the desktop.
every_output_shows_the_night() {
  local k shot
  for k in $(seq "$outputs"); do
    shot=$work/home/shot-$k.png
    rm -f "$shot"
    as_user env WAYLAND_DISPLAY="$socket" grim -o "HEADLESS-$k" "$shot" 2>/dev/null || return 1
    [ -s "$shot" ] && [ "$(desktop_pixels "$shot")" = 0 ] && [ "$(lit_pixels "$shot")" -gt 200 ] || return 1
  done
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
  local sway=$!
  socket=
  for _ in $(seq 100); do socket=$(ls "$work/run" 2>/dev/null | grep -E '^wayland-[0-9]+$' | head -1); [ -n "$socket" ] && break; sleep 0.1; done
  [ -n "$socket" ] || { echo "sway did not start" >&2; cat "$work/sway.log" >&2; exit 1; }
  # The shell's background job is a subshell around it: the compositor's own
  # process is the newest sway of the user.
  sway=$(pgrep -n -u "$user" -x sway)
  sleep 1
  local swaysock k
  swaysock=$(ls "$work"/run/sway-ipc.*.sock | head -1)
  for k in $(seq 2 "$outputs"); do
    as_user env SWAYSOCK="$swaysock" swaymsg create_output >/dev/null
    as_user env SWAYSOCK="$swaysock" swaymsg output "HEADLESS-$k" mode "$size" pos $(( (k - 1) * ${size%x*} )) 0 >/dev/null
  done
  sleep 1
  local start=$(now_ms) covered=
  as_user env WAYLAND_DISPLAY="$socket" "$work/gourdlight" /s >"$work/saver.log" 2>&1 &
  local saver=$!
  for _ in $(seq 400); do
    if every_output_shows_the_night; then
      covered=$(( $(now_ms) - start )); break
    fi
  done
  # The saver is the oldest of the program's processes; its helpers are its
  # children.
  local pid
  pid=$(pgrep -o -u "$user" -x gourdlight || echo "$saver")
  read -r proc server peak helpers hpeak < <(sample "$pid" "$sway")
  kill -9 "$pid" 2>/dev/null || true
  kill "$sway" 2>/dev/null || true
  wait 2>/dev/null || true
  : "$saver"
  echo "wayland $proc $server $peak ${covered:-never} $helpers $hpeak"
}

x11_round() {
  start_xvfb "$size"
  mkdir -p "$work/x11home"
  GOURDLIGHT_HOME=$work/x11home "$binary" /s >/dev/null 2>&1 &
  local pid=$!
  read -r proc server peak _ _ < <(sample "$pid" "$xpid")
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
    echo "  round $round: $line (backend saver% server% peakKiB ms-to-covered helpers% helperPeakKiB)" >&2
  done
done
echo
echo "$size, $seconds s a run, medians of $rounds interleaved rounds$([ "$protected" -eq 1 ] && echo ', protected'), $outputs Wayland output(s):"
for backend in wayland x11; do
  grep "^$backend " "$work/samples" >"$work/$backend" || true
  printf '  %-8s saver %6s%%  server %6s%%  peak %6s KiB' "$backend" \
    "$(awk '{ print $2 }' "$work/$backend" | median)" "$(awk '{ print $3 }' "$work/$backend" | median)" \
    "$(awk '{ print $4 }' "$work/$backend" | median)"
  [ "$backend" = wayland ] && printf '  covered after %s ms' "$(awk '{ print $5 }' "$work/$backend" | median)"
  [ "$backend" = wayland ] && [ "$outputs" -gt 1 ] &&
    printf '  helpers %s%%  helper peak %s KiB' "$(awk '{ print $6 }' "$work/$backend" | median)" \
      "$(awk '{ print $7 }' "$work/$backend" | median)"
  echo
done
