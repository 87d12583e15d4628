#!/usr/bin/env bash
# Plays a short session in the window as a player would, recording it: clicks and a drag on the
# start loading screen, the developer overlay on and off, the focus away and back, two
# screenshots, and the window closed. Run it in an empty folder: the recording and the
# screenshots are written there.
# usage: record_session.sh DESKTOP_GAME
set -uo pipefail
game="$1"
"$game" --device 640x1136 --zoom 0.5 --renderer software --fresh --store store.db \
  --record session.play > output.txt 2>&1 &
pid=$!
window() { xdotool search --sync --name "^Styling game$" | head -n 1; }
w=$(window)
# The X server refuses the focus while the window manager is still taking the window in.
focus_game() {
  for _ in $(seq 100); do
    xdotool windowfocus --sync "$w" 2> /dev/null && return
    sleep 0.05
  done
}
focus_game
sleep 0.5
xdotool mousemove --window "$w" 160 300 click 1
xdotool mousemove --window "$w" 100 400 mousedown 1 mousemove --window "$w" 110 300 \
  mousemove --window "$w" 120 200 mouseup 1
xdotool key F3 key F12
sleep 0.3
xdotool windowfocus "$(xdotool search --maxdepth 0 --name '')"
for _ in $(seq 50); do
  [ "$(xdotool getwindowfocus)" != "$w" ] && break
  sleep 0.05
done
sleep 0.3
focus_game
sleep 0.3
xdotool key F3 key F12 key Escape
sleep 0.3
# The back key ends the game on the start loading screen; should it still run after a while, SDL
# takes the signal as the window being closed.
for _ in $(seq 100); do
  kill -0 "$pid" 2> /dev/null || break
  sleep 0.1
done
kill -TERM "$pid" 2> /dev/null
wait "$pid"
