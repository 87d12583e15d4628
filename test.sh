#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   ./test.sh             the normal tree (build/)
#   ./test.sh --sanitize  a second tree with AddressSanitizer and UBSan (build-sanitize/)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
source "$ROOT/scripts/bootstrap.sh"

ensure_packages
if [ "${1:-}" = "--sanitize" ]; then
  dir="$ROOT/build-sanitize"
  build_tree "$dir" -DGAME_SANITIZE=ON -DGAME_BENCHMARKS=OFF
else
  dir="$ROOT/build"
  build_tree "$dir"
fi
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
