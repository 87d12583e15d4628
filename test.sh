#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   ./test.sh             the normal tree (build/)
#   ./test.sh --sanitize  a second tree with AddressSanitizer and UBSan (build-sanitize/)
#   ./test.sh --threads   a third tree with ThreadSanitizer (build-threads/), running the tests
#                         in which SDK callbacks come from threads of their own
#   ./test.sh --clang     a tree built by Clang instead of GCC (build-clang/), without the
#                         benchmarks; scripts/lint.sh reads its compile database
#   ./test.sh --web       the web page (build-web/): the engine's and the game's unit tests under
#                         node, then the page in headless chromium
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
source "$ROOT/scripts/bootstrap.sh"

ensure_packages
filter=()
if [ "${1:-}" = "--web" ]; then
  ensure_web_tools
  # The native tree gives the page its asset folder and the playtest its screenshots are held to.
  build_tree "$ROOT/build"
  "$ROOT/web/build.sh"
  ctest --test-dir "$ROOT/build-web/tree" --output-on-failure -j"$(nproc)" \
    -E "$(grep -v '^#' "$ROOT/web/native-only-cases.txt" | paste -sd'|')"
  cd "$ROOT/web" && exec node --test tests/
elif [ "${1:-}" = "--sanitize" ]; then
  dir="$ROOT/build-sanitize"
  build_tree "$dir" -DGAME_SANITIZE=ON -DGAME_BENCHMARKS=OFF
elif [ "${1:-}" = "--threads" ]; then
  dir="$ROOT/build-threads"
  build_tree "$dir" -DGAME_THREAD_SANITIZE=ON -DGAME_BENCHMARKS=OFF
  # The SDK-thread stress, the tests of the bridge, task queue, store and host that cross
  # threads, and every scenario script of the C++ runner (it delivers SDK callbacks from a
  # thread of their own); a JVM cannot run under ThreadSanitizer.
  filter=(-R '^(SdkThreadStress|RewardVideo|TaskQueue|SettingsStoreThreads|SimHost|play)[A-Za-z]*\.'
          -E '^play\.jvm\.')
elif [ "${1:-}" = "--clang" ]; then
  dir="$ROOT/build-clang"
  CC=clang CXX=clang++ build_tree "$dir" -DGAME_BENCHMARKS=OFF
else
  dir="$ROOT/build"
  build_tree "$dir"
fi
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" "${filter[@]}"
