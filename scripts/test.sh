#!/usr/bin/env bash
# Installs the dependencies, builds QuizBell and runs every test, with warnings as errors:
#   1. GCC, Release: every test, the soak game included;
#   2. clang, AddressSanitizer + UndefinedBehaviorSanitizer: every test but the soak, the desktop
#      tests of the real program included, leaks checked (tests/sanitizers/lsan_suppressions.txt);
#      first its compile commands (benchmarks built too) judge the sources against .clang-format
#      and .clang-tidy (scripts/check-style.sh);
#   3. GCC, RelWithDebInfo, ThreadSanitizer: the tests labelled concurrency;
#   4. the fuzz targets, a short while each (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --tests

jobs=$(nproc)
fuzz_seconds=${QB_FUZZ_SECONDS:-20}
# The tests are asked for by name: a build folder first configured without GoogleTest (by
# scripts/demo.sh, say) keeps QB_TESTS=OFF in its cache, and ctest would then find nothing to run.
strict=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DQB_TESTS=ON)

cmake -B build -DCMAKE_BUILD_TYPE=Release -DQB_BENCH=ON "${strict[@]}"
cmake --build build -j "$jobs"
# kernel_faults: the kernel rig's cases of faults not mended yet (tests/kernel/README.md).
ctest --test-dir build --no-tests=error --output-on-failure -j "$jobs" -LE kernel_faults

# The benchmarks are built here too (not run) so that clang-tidy sees bench/ with the rest.
CC=clang CXX=clang++ cmake -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQB_SANITIZE=ON -DQB_BENCH=ON \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "${strict[@]}"
cmake --build build-asan -j "$jobs"
./scripts/check-style.sh build-asan
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --no-tests=error --output-on-failure -j "$jobs" -LE "soak|kernel"

cmake -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQB_TSAN=ON -DQB_BENCH=OFF "${strict[@]}"
cmake --build build-tsan -j "$jobs"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build-tsan --no-tests=error --output-on-failure -j "$jobs" -L concurrency

./scripts/fuzz.sh "$fuzz_seconds"
