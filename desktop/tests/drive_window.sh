#!/usr/bin/env bash
# Runs the window program on back_and_focus.play under the current X display and acts as the
# player: each step is sent when the script's output says the game waits for it, so nothing
# depends on how fast either side runs.
# usage: drive_window.sh DESKTOP_GAME SCRIPT
set -uo pipefail
game="$1"
script="$2"
window() { xdotool search --name "^Styling game$" | head -n 1; }
timeout 600 "$game" --device 540x960 --zoom 1 --renderer software --script "$script" 2>&1 |
  while IFS= read -r line; do
    echo "$line"
    case "$line" in
      *"until scene == MainScreen:"*) xdotool windowfocus --sync "$(window)" key Escape ;;
      # The root window takes the focus from the game's window, as another program would.
      *"until called \"AlertDialougeBox(0)\""*)
        xdotool windowfocus "$(xdotool search --maxdepth 0 --name '')" ;;
      *"until music-volume == 0:"*) xdotool windowfocus "$(window)" ;;
    esac
  done
exit "${PIPESTATUS[0]}"
