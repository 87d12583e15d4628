#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game headless on the simulated host:
# a launch on a fresh store, replayed by the scenario runner, printing what happened.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
source "$ROOT/scripts/bootstrap.sh"

ensure_packages
build_tree "$ROOT/build"
"$ROOT/build/playtest" "$@" "$ROOT/scripts/demo.play"
