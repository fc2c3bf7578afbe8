#!/usr/bin/env bash
# The house style as files: every tracked C++ source against .clang-format, and the program's and
# the tests' sources against .clang-tidy, with the compile commands of a clang build.
#   scripts/check-style.sh BUILD_DIR    (BUILD_DIR configured with CMAKE_EXPORT_COMPILE_COMMANDS=ON)
# Prints each finding and fails when there is any.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/check-style.sh BUILD_DIR}
for tool in clang-format run-clang-tidy clang-tidy; do
  command -v "$tool" >/dev/null || { echo "check-style: no $tool (scripts/install-deps.sh --tests)" >&2; exit 2; }
done
[ -f "$build/compile_commands.json" ] || { echo "check-style: no $build/compile_commands.json" >&2; exit 2; }

status=0
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run -Werror "${sources[@]}"; then
  echo "check-style: files differ from .clang-format (clang-format -i FILE mends them)" >&2
  status=1
fi

# Only the project's own files are judged (the compile commands also hold generated sources).
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! run-clang-tidy -p "$build" -j "$(nproc)" -quiet -header-filter="^$PWD/(src|tests|bench|fuzz)/" \
    "^$PWD/(src|tests|bench|fuzz)/" >"$log" 2>&1; then
  status=1
fi
if sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '(warning|error): .*\[[a-z0-9.,-]+\]$' | sort -u | grep .; then
  echo "check-style: clang-tidy findings above (.clang-tidy says which checks)" >&2
  status=1
fi
exit $status
