#!/usr/bin/env bash
# Installs what the program needs, builds QuizBell and runs the demo quiz in examples/demo.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target quizbell
exec ./build/quizbell examples/demo
