#!/usr/bin/env bash
# sign-in-click.sh ROOM_LOG CLIENT_PID_FILE
# The automatic run's student answers the sign-in prompt as a user does: once the scripted teacher
# waits for the sign-in, it clicks "签到" (99 px below the middle of the client's largest window,
# where the prompt sits) until the room has the request; it ends then, or with the client.
set -u
room_log=$1
pid_file=$2
command -v xdotool >/dev/null || { echo "sign-in-click: xdotool is missing; click 签到 yourself" >&2; exit 0; }

client_pid() { cat "$pid_file" 2>/dev/null; }
# The client's display, from its own environment (it may run under an Xvfb of its own).
use_display_of() {
  local entry
  while IFS= read -r -d '' entry; do
    case $entry in
      DISPLAY=*) export DISPLAY="${entry#DISPLAY=}" ;;
      XAUTHORITY=*) export XAUTHORITY="${entry#XAUTHORITY=}" ;;
    esac
  done <"/proc/$1/environ"
}
# The middle of the largest visible window of the client, as "x y".
window_middle() {
  local best=0 x=0 y=0 window X Y WIDTH HEIGHT
  for window in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    X=0 Y=0 WIDTH=0 HEIGHT=0
    eval "$(xdotool getwindowgeometry --shell "$window" 2>/dev/null | grep -E '^(X|Y|WIDTH|HEIGHT)=[0-9-]+$')" || continue
    if [ "$((WIDTH * HEIGHT))" -gt "$best" ]; then
      best=$((WIDTH * HEIGHT))
      x=$((X + WIDTH / 2))
      y=$((Y + HEIGHT / 2))
    fi
  done
  [ "$best" -gt 0 ] && echo "$x $y"
}
sign_in_waited() {
  grep '"event":"scene-step"' "$room_log" 2>/dev/null | grep '"scene":"sign-in"' | grep -q '"name":"sign_on"'
}
signed_in() {
  grep '"event":"request"' "$room_log" 2>/dev/null | grep -q '"name":"sign_on"'
}

while ! signed_in; do
  pid=$(client_pid)
  if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
    exit 0
  fi
  if [ -n "$pid" ] && sign_in_waited; then
    use_display_of "$pid" 2>/dev/null
    if read -r x y < <(window_middle "$pid"); then
      xdotool mousemove "$x" "$((y + 99))" click 1 2>/dev/null &&
        echo "sign-in-click: clicked 签到 at $x,$((y + 99))"
    fi
    sleep 2
  else
    sleep 0.5
  fi
done
