#!/usr/bin/env bash
# Installs what is missing, builds, and plays the game in a window on the simulated host.
# Options go to the window program (./run.sh --device 1080x2340 --zoom 0.4; --help lists them).
# ./run.sh --web [PORT] builds the game's web page and serves it on 127.0.0.1 (default port 8080).
# Without a display it says so and plays a short scripted session headless instead, writing
# screenshots into build/screenshots/.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
source "$ROOT/scripts/bootstrap.sh"

ensure_packages
build_tree "$ROOT/build"
if [ "${1:-}" = "--web" ]; then
  ensure_web_tools
  "$ROOT/web/build.sh"
  exec node "$ROOT/web/serve.mjs" "$ROOT/build-web/tree/page" "${2:-8080}"
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$ROOT/build/desktop_game" "$@"
fi
shots="$ROOT/build/screenshots"
mkdir -p "$shots"
echo "No display found: playing a short scripted session headless; screenshots go to $shots"
cd "$shots"
"$ROOT/build/playtest" "$ROOT/scripts/demo.play"
