#!/bin/sh
# The fair order through a delaying network: `quizbell --phones 127.0.0.1:PORT` under a virtual X
# server, and two phones of phones_fairness_test.js's own reaching it through delaying proxies.
#   phones_fairness_test.sh QUIZBELL DESKTOP_PROBE
# Exits 77 (skipped) when Xvfb, xdotool or node is missing.
set -u
TEST_NAME="phones fairness test"
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../desktop/x_session.sh"
QUIZBELL=$(absolute "$1")
PROBE=$(absolute "$2")

need_tools Xvfb xdotool node

fail() {
    echo "FAIL: $*"
    echo "--- program output"; tail -20 "$WORK/err" 2>/dev/null
    exit 1
}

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

timeout 240 node "$HERE/phones_fairness_test.js" "$URL" "$WORK/record.jsonl" || fail "the fairness checks failed"

kill -0 "$QB_PID" 2>/dev/null || fail "the program ended during the test"
xdotool key --window "$WINDOW" Escape
await_exit 0 "after Escape"
echo "phones fairness test passed"
exit 0
