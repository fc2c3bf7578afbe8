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
QUIZBELL=$(absolute "$1")
PROBE=$(absolute "$2")
NODE_DIR=$3

need_tools Xvfb xdotool chromium node npm

fail() {
    echo "FAIL: $*"
    echo "--- program output"; tail -20 "$WORK/err" 2>/dev/null
    exit 1
}

# puppeteer-core as the lock file pins it, once per change of the lock; it never downloads a browser.
mkdir -p "$NODE_DIR" || exit 1
if ! cmp -s "$HERE/package-lock.json" "$NODE_DIR/package-lock.json" || [ ! -d "$NODE_DIR/node_modules" ]; then
    cp "$HERE/package.json" "$HERE/package-lock.json" "$NODE_DIR/" || exit 1
    (cd "$NODE_DIR" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error) || {
        rm -f "$NODE_DIR/package-lock.json"
        echo "FAIL: npm ci did not install puppeteer-core"
        exit 1
    }
fi

start_session 1024 768
cd "$WORK" || exit 1
mkdir input
"$PROBE" bin OPEN.BIN 20 && "$PROBE" bin P1.BIN 40 && "$PROBE" bin P2.BIN 50 || fail "cannot make the media files"
printf '%s\r\n' 'CHECKPORT = NO' 'MOUSE = NO' 'LEARN = NO' 'GAME = UNLOCKED' 'SCOREBOARD = NO' \
    'PLAYER 1 = P1.BIN' 'PLAYER 2 = P2.BIN' 'UNLOCKED = OPEN.BIN' >QUIZBELL.INI

# A port of the test's own: the first that the program can listen on.
port=$((20000 + $$ % 20000))
for try in 1 2 3 4 5 6 7 8 9 10; do
    QUIZBELL_INPUT_DIR="$WORK/input" SDL_AUDIODRIVER=dummy QUIZBELL_WINDOWED=1 \
        "$QUIZBELL" --phones "127.0.0.1:$port" --record "$WORK/record.jsonl" >"$WORK/out" 2>"$WORK/err" &
    QB_PID=$!
    retry 50 grep -q '^phones: \|^QuizBell' "$WORK/out" "$WORK/err"
    grep -q '^phones: ' "$WORK/out" && break
    wait "$QB_PID"
    QB_PID=
    grep -q "cannot listen for phones" "$WORK/err" || fail "the program did not start"
    port=$((port + 1))
done
URL=$(grep '^phones: ' "$WORK/out" | head -n 1 | cut -c9-)
case "$URL" in
    "http://127.0.0.1:$port/?j="????????????) ;;
    *) fail "the phones line gives no joining URL: $URL" ;;
esac
[ "$(grep -c '^phones: ' "$WORK/out")" -eq 1 ] || fail "more than one phones line for one address"
WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --name QuizBell | head -n 1)
[ -n "$WINDOW" ] || fail "no window appeared"

# The same port again: a clear message, status 1, and nothing of the show (not even its banner).
QUIZBELL_INPUT_DIR="$WORK/input" SDL_AUDIODRIVER=dummy "$QUIZBELL" --phones "127.0.0.1:$port" \
    --no-record >"$WORK/out2" 2>"$WORK/err2"
status=$?
[ $status -eq 1 ] || fail "a second program on the same port ended with status $status, not 1"
grep -q "^QuizBell: cannot listen for phones on 127.0.0.1:$port: " "$WORK/err2" || fail "no message for a port in use"
[ ! -s "$WORK/out2" ] || fail "a program that cannot listen printed: $(head -c 200 "$WORK/out2")"

ROOT=0
[ "$(id -u)" -eq 0 ] && ROOT=1
NODE_PATH="$NODE_DIR/node_modules" timeout 240 node "$HERE/phones_browser_test.js" "$URL" "$WORK/record.jsonl" \
    "$WORK/profile" "$ROOT" || fail "the browser's checks failed"

kill -0 "$QB_PID" 2>/dev/null || fail "the program ended during the test"
xdotool key --window "$WINDOW" Escape
await_exit 0 "after Escape"
tail -n 1 record.jsonl | grep -q '"event":"end"' || fail "the record does not end with the end line"
echo "phones browser test passed"
exit 0
