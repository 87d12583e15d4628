#!/usr/bin/env bash
# Builds the game's web page into build-web/tree/page/ (game.html and what it loads: a static
# folder any web server can host), with the libraries web/deps.sh builds from Debian's sources,
# and the engine's and the game's unit tests to run under node. Quiet when it works.
#   web/build.sh [JOBS]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="$ROOT/build-web"
JOBS="${1:-$(nproc)}"
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

echo "Building build-web/ ..."
JOBS="$JOBS" "$ROOT/web/deps.sh" "$OUT/deps"
log="$OUT/build.log"
if ! { cmake -S "$ROOT/web" -B "$OUT/tree" -DCMAKE_TOOLCHAIN_FILE="$ROOT/web/toolchain.cmake" \
         -DCMAKE_BUILD_TYPE=Release -DWEB_DEPS_PREFIX="$OUT/deps/prefix" &&
       cmake --build "$OUT/tree" -j"$JOBS"; } >"$log" 2>&1; then
  grep -E "error|Error" "$log" | head -40
  echo "The page's build failed; its output is in $log" >&2
  exit 1
fi
echo "Built build-web/tree/page/ (build output in $log)"
