#!/bin/sh
# Phones on the real program: headless Chromium (through puppeteer-core, tests/phones/package.json)
# loads the page from `quizbell --phones 127.0.0.1:PORT` under a virtual X server, joins two pages,
# presses, reloads, and then throws bad requests, bad frames and 1,000 connections at the server
# while the show goes on (phones_browser_test.js checks). A second program on the same port must
# end with status 1 and a message before its banner.
#   phones_browser_test.sh QUIZBELL DESKTOP_PROBE NODE_DIR
# NODE_DIR is where `npm ci` puts puppeteer-core (in the build tree). Exits 77 (skipped) when
# Xvfb, xdotool, chromium or node is missing.
set -u
TEST_NAME="phones browser test"
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../desktop/x_session.sh"
. "$HERE/phones_session.sh"
QUIZBELL=$(absolute "$1")
PROBE=$(absolute "$2")
NODE_DIR=$3

need_tools Xvfb xdotool chromium node npm

sh "$HERE/install_puppeteer.sh" "$NODE_DIR" || exit 1
start_session 1024 768
start_phones_show

# The same port again: a clear message, status 1, and nothing of the show (not even its banner).
QUIZBELL_INPUT_DIR="$WORK/input" SDL_AUDIODRIVER=dummy "$QUIZBELL" --phones "127.0.0.1:$PORT" \
    --no-record >"$WORK/out2" 2>"$WORK/err2"
status=$?
[ $status -eq 1 ] || fail "a second program on the same port ended with status $status, not 1"
grep -q "^QuizBell: cannot listen for phones on 127.0.0.1:$PORT: " "$WORK/err2" || fail "no message for a port in use"
[ ! -s "$WORK/out2" ] || fail "a program that cannot listen printed: $(head -c 200 "$WORK/out2")"

NODE_PATH="$NODE_DIR/node_modules" timeout 240 node "$HERE/phones_browser_test.js" "$URL" "$WORK/record.jsonl" \
    "$WORK/profile" || fail "the browser's checks failed"

kill -0 "$QB_PID" 2>/dev/null || fail "the program ended during the test"
xdotool key --window "$WINDOW" Escape
await_exit 0 "after Escape"
tail -n 1 record.jsonl | grep -q '"event":"end"' || fail "the record does not end with the end line"
echo "phones browser test passed"
exit 0
