#!/bin/sh
# The real program on a virtual X server with two FIFO buzzers (QUIZBELL_INPUT_DIR), one of them
# flooded with reports as fast as its pipe takes them: the other's presses must still be in the
# press record within 10 ms of their stamps (buzzer_flood checks), and Escape in the middle of
# the flood must end the show within half a second, with status 0 and the record's end line.
#   buzzer_flood_test.sh QUIZBELL BUZZER_FLOOD DESKTOP_PROBE [SECONDS]
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -u
TEST_NAME="buzzer flood test"
. "$(dirname "$0")/x_session.sh"
QUIZBELL=$(absolute "$1")
FLOOD=$(absolute "$2")
PROBE=$(absolute "$3")
SECONDS_OF_FLOOD=${4:-10}
FLOOD_PID=

need_tools Xvfb xdotool

fail() {
    echo "FAIL: $*"
    echo "--- flood driver"; cat "$WORK/flood" 2>/dev/null
    echo "--- program output"; tail -20 "$WORK/err" 2>/dev/null
    [ -n "$FLOOD_PID" ] && kill "$FLOOD_PID" 2>/dev/null
    exit 1
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

start_session 1024 768

cd "$WORK" || exit 1
mkdir input
mkfifo input/event0 input/event1
"$PROBE" bin OPEN.BIN 20 && "$PROBE" bin P1.BIN 40 && "$PROBE" bin P2.BIN 50 || fail "cannot make the media files"
printf '%s\r\n' 'CHECKPORT = YES' 'MOUSE = NO' 'LEARN = NO' 'GAME = UNLOCKED' 'SCOREBOARD = NO' \
    'PLAYER 1 = P1.BIN' 'PLAYER 2 = P2.BIN' 'UNLOCKED = OPEN.BIN' >QUIZBELL.INI
QUIZBELL_INPUT_DIR="$WORK/input" SDL_AUDIODRIVER=dummy QUIZBELL_WINDOWED=1 \
    "$QUIZBELL" --record "$WORK/record.jsonl" >"$WORK/out" 2>"$WORK/err" &
QB_PID=$!
WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --name QuizBell | head -n 1)
[ -n "$WINDOW" ] || fail "no window appeared"
xdotool windowfocus "$WINDOW" 2>/dev/null

"$FLOOD" "$WORK/record.jsonl" input/event0 input/event1 "$SECONDS_OF_FLOOD" >"$WORK/flood" 2>&1 &
FLOOD_PID=$!
until grep -q "presses recorded" "$WORK/flood" 2>/dev/null; do
    kill -0 "$FLOOD_PID" 2>/dev/null || fail "a press on the other buzzer came late"
    sleep 0.1
done

# Escape while the flood goes on.
started=$(now_ms)
xdotool key Escape
while kill -0 "$QB_PID" 2>/dev/null && [ $(($(now_ms) - started)) -lt 5000 ]; do sleep 0.01; done
took=$(($(now_ms) - started))
kill "$FLOOD_PID" 2>/dev/null
FLOOD_PID=
[ "$took" -lt 500 ] || fail "Escape took $took ms to end the show"
wait "$QB_PID"
status=$?
QB_PID=
[ "$status" -eq 0 ] || fail "exit status $status after Escape, not 0"
tail -n 1 record.jsonl | grep -q '"event":"end","t_us":[0-9]*,"status":0}' || fail "the record does not end with the end line"
echo "$(cat "$WORK/flood"); Escape ended the show in $took ms"
echo "buzzer flood test passed"
exit 0
