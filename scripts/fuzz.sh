#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and runs each one for a bounded time on its seed
# corpus. Usage: scripts/fuzz.sh [SECONDS_PER_TARGET] (default 30).
# New inputs go to build-fuzz/corpus/TARGET (the seeds in fuzz/corpus/ stay as they are); a crash
# leaves its input in build-fuzz/artifacts/TARGET/ and makes the script fail after every target ran.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
build=$PWD/build-fuzz
seeds=$PWD/fuzz/corpus

CC=clang CXX=clang++ cmake -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQB_FUZZ=ON -DQB_TESTS=OFF -DQB_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
# The system libraries' own leaks, as the sanitizer builds of the tests have them.
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan_suppressions.txt
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

failed=()
summary=()
while read -r target; do
  [ -n "$target" ] || continue
  mkdir -p "$build/corpus/$target" "$build/artifacts/$target"
  log="$build/artifacts/$target.log"
  echo "== fuzz_$target: ${seconds}s"
  if "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
      -max_len=8192 -print_final_stats=1 -artifact_prefix="$build/artifacts/$target/" \
      "$build/corpus/$target" "$seeds/$target" >"$log" 2>&1; then
    result=ok
  else
    result=FAILED
    failed+=("$target")
    tail -n 40 "$log"
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  summary+=("$(printf '%-14s %-7s %s runs' "$target" "$result" "${runs:-?}")")
done <"$build/fuzz/targets.txt"

printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: crashes or leaks in: ${failed[*]} (inputs in $build/artifacts/)" >&2
  exit 1
fi
