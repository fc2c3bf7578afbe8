#!/bin/sh
# The fair order through a delaying network: `quizbell --phones 127.0.0.1:PORT` under a virtual X
# server, and two phones of phones_fairness_test.js's own reaching it through delaying proxies.
#   phones_fairness_test.sh QUIZBELL DESKTOP_PROBE
# Exits 77 (skipped) when Xvfb, xdotool or node is missing.
set -u
TEST_NAME="phones fairness test"
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../desktop/x_session.sh"
. "$HERE/phones_session.sh"
QUIZBELL=$(absolute "$1")
PROBE=$(absolute "$2")

need_tools Xvfb xdotool node

start_session 1024 768
start_phones_show

timeout 240 node "$HERE/phones_fairness_test.js" "$URL" "$WORK/record.jsonl" || fail "the fairness checks failed"

kill -0 "$QB_PID" 2>/dev/null || fail "the program ended during the test"
xdotool key --window "$WINDOW" Escape
await_exit 0 "after Escape"
echo "phones fairness test passed"
exit 0
