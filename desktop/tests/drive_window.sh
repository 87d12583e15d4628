#!/usr/bin/env bash
# Runs the window program on a script under the current X display and acts as the player: each
# step is sent when the script's output says the game waits for it, so nothing depends on how
# fast either side runs.
# usage: drive_window.sh DESKTOP_GAME SCRIPT [OPTIONS...]
set -uo pipefail
game="$1"
script="$2"
shift 2
window() { xdotool search --name "^Styling game$" | head -n 1; }
# Gives the game's window the focus. The X server refuses it while the window manager is still
# taking the window in (BadMatch), so it is asked again until it holds.
focus_game() {
  for _ in $(seq 100); do
    xdotool windowfocus --sync "$(window)" 2> /dev/null && return
    sleep 0.05
  done
  xdotool windowfocus --sync "$(window)"
}
# The window point of a design point (x, y) of a 640x1136 device, whose design units are its
# pixels upside down, letterboxed into the window as it is now.
click_design() {
  local geometry
  geometry=$(xdotool getwindowgeometry --shell "$(window)")
  local width height
  width=$(echo "$geometry" | sed -n 's/^WIDTH=//p')
  height=$(echo "$geometry" | sed -n 's/^HEIGHT=//p')
  read -r px py < <(awk -v w="$width" -v h="$height" -v x="$1" -v y="$2" 'BEGIN {
    s = w / 640; if (h / 1136 < s) s = h / 1136;
    printf "%d %d\n", (w - 640 * s) / 2 + x * s, (h - 1136 * s) / 2 + (1136 - y) * s }')
  xdotool mousemove --window "$(window)" "$px" "$py" click 1
}
value() { echo "${1##* = }"; }
# Waits until the window covers the screen, as full screen makes it.
wait_fullscreen() {
  local screen
  screen=$(xdotool getdisplaygeometry | cut -d' ' -f1)
  for _ in $(seq 100); do
    xdotool getwindowgeometry --shell "$(window)" | grep -qx "WIDTH=$screen" && return
    sleep 0.05
  done
}
# Full screen is the window manager's to grant.
if command -v evilwm > /dev/null; then
  evilwm > /dev/null 2>&1 &
  trap 'kill $!' EXIT
fi
name=$(basename "$script")
x=0
timeout 600 "$game" --renderer software --exit-at-end "$@" --script "$script" 2>&1 |
  while IFS= read -r line; do
    echo "$line"
    case "$name: $line" in
      "back_and_focus.play: "*"until scene == MainScreen:"*)
        focus_game && xdotool key Escape ;;
      # The root window takes the focus from the game's window, as another program would.
      "back_and_focus.play: "*"until called \"AlertDialougeBox(0)\""*)
        xdotool windowfocus "$(xdotool search --maxdepth 0 --name '')" ;;
      "back_and_focus.play: "*"until music-volume == 0:"*) focus_game ;;
      "escape_dialog.play: "*"until called \"AlertDialougeBox\" == 1:"*)
        focus_game && xdotool key Escape && xdotool key Escape ;;
      # A wide window first, then full screen.
      "resize_and_click.play: "*' x = '*) x=$(value "$line") ;;
      "resize_and_click.play: "*'node "MS_Play.png" y = '*)
        xdotool windowsize --sync "$(window)" 700 500
        click_design "$x" "$(value "$line")" ;;
      "resize_and_click.play: "*'node "LevelS_Profile.png" y = '*)
        focus_game && xdotool key F11
        wait_fullscreen
        click_design "$x" "$(value "$line")" ;;
    esac
  done
exit "${PIPESTATUS[0]}"
