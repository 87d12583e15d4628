#!/usr/bin/env bash
# Draws the README's screenshots anew (docs/screens/) by playing the tour scripts of
# scripts/tour/ on the built game. The test docs.screenshots holds them to what the game draws.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
source "$ROOT/scripts/bootstrap.sh"
ensure_packages
build_tree "$ROOT/build"
cmake -DPLAYTEST="$ROOT/build/playtest" -DDOCS="$ROOT/docs/screens" -DMODE=write \
      -P "$ROOT/scripts/tour/screenshots.cmake"
echo "Wrote $(ls "$ROOT/docs/screens" | wc -l) screenshots into docs/screens/"
