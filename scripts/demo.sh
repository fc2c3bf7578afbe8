#!/usr/bin/env bash
# Installs what the program needs, builds QuizBell and runs the demo quiz in examples/demo, with
# the host's notes (--questions) and its sounds (--sounds).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# Warnings stay warnings here, even in a build folder scripts/test.sh configured before.
cmake -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=OFF
cmake --build build -j "$(nproc)" --target quizbell
exec ./build/quizbell --questions examples/demo/questions.txt --sounds examples/demo/sounds examples/demo
