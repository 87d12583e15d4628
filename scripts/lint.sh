#!/usr/bin/env bash
# The habits the tools hold, at zero findings: clang-format on every C++ file we track, and
# clang-tidy (the checks of .clang-tidy) on every source of ours in the given tree's compile
# database.
#   scripts/lint.sh [TREE]     TREE defaults to build-clang/, the Clang tree of ./test.sh --clang
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
TREE="${1:-$ROOT/build-clang}"
cd "$ROOT"

echo "Checking the format ..."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "Format: every file as .clang-format has it"

if [ ! -f "$TREE/compile_commands.json" ]; then
  echo "scripts/lint.sh: no compile_commands.json in $TREE; build the tree first" >&2
  exit 2
fi
echo "Running clang-tidy ..."
folders='(app|bridge|platform|screens|gameplay|host|render|engine|desktop|tools|tests|bench)'
log="$TREE/clang-tidy.log"
if ! run-clang-tidy -p "$TREE" -quiet -j "$(nproc)" "^$ROOT/$folders/.*\.cpp$" >"$log" 2>&1; then
  sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E ': (warning|error): ' | sort -u
  echo "clang-tidy found the above; its whole output is in $log" >&2
  exit 1
fi
echo "clang-tidy: no findings"
