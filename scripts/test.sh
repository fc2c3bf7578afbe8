#!/usr/bin/env bash
# Installs the dependencies, builds QuizBell and runs every test:
#   1. the plain build: every test, the soak game included;
#   2. AddressSanitizer + UndefinedBehaviorSanitizer: every test but the soak, the desktop tests
#      of the real program included, leaks checked (tests/sanitizers/lsan_suppressions.txt);
#   3. ThreadSanitizer: the tests labelled concurrency;
#   4. the fuzz targets, a short while each (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

jobs=$(nproc)
fuzz_seconds=${QB_FUZZ_SECONDS:-20}

cmake -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQB_SANITIZE=ON -DQB_BENCH=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE soak

cmake -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQB_TSAN=ON -DQB_BENCH=OFF
cmake --build build-tsan -j "$jobs"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L concurrency

./scripts/fuzz.sh "$fuzz_seconds"
