#!/bin/sh
# The real program on a virtual X server with two FIFO buzzers (QUIZBELL_INPUT_DIR): contestants
# race, presses 0.3 ms to 50 ms apart and at equal stamps, once while the program waits on a text
# screen and once while it draws a large picture; the press record's buzz lines must follow the
# presses' time stamps every time, and equal stamps must be a tie (buzzer_race checks).
#   buzzer_order_test.sh QUIZBELL BUZZER_RACE DESKTOP_PROBE
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's convert is missing.
set -u
TEST_NAME="buzzer order test"
. "$(dirname "$0")/x_session.sh"
QUIZBELL=$(absolute "$1")
RACE=$(absolute "$2")
PROBE=$(absolute "$3")

need_tools Xvfb xdotool convert

fail() {
    echo "FAIL: $*"
    echo "--- program output"; grep -v "^quizbell-trace" "$WORK/err" 2>/dev/null | tail -20
    exit 1
}

start_session 1024 768

cd "$WORK" || exit 1
mkdir input
mkfifo input/event0 input/event1
"$PROBE" bin OPEN.BIN 20 && "$PROBE" bin P1.BIN 40 && "$PROBE" bin P2.BIN 50 || fail "cannot make the media files"
# 640 x 480 of noise in 256 colours: slow to decode and draw.
convert -size 640x480 xc: +noise Random -colors 256 BIG.GIF || fail "cannot make the large picture"

# race OPEN_MEDIA MODE: one run of the program, its questions opening on OPEN_MEDIA.
race() {
    printf '%s\r\n' 'CHECKPORT = YES' 'MOUSE = NO' 'LEARN = NO' 'GAME = UNLOCKED' 'SCOREBOARD = NO' \
        'PLAYER 1 = P1.BIN' 'PLAYER 2 = P2.BIN' "UNLOCKED = $1" >QUIZBELL.INI
    rm -f record.jsonl err
    QUIZBELL_INPUT_DIR="$WORK/input" QUIZBELL_TRACE=1 \
    SDL_AUDIODRIVER=dummy QUIZBELL_WINDOWED=1 \
        "$QUIZBELL" --record "$WORK/record.jsonl" >"$WORK/out" 2>"$WORK/err" &
    QB_PID=$!
    WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --name QuizBell | head -n 1)
    [ -n "$WINDOW" ] || fail "no window appeared"
    xdotool windowfocus "$WINDOW" 2>/dev/null
    "$RACE" "$WORK/record.jsonl" "$WORK/err" input/event0 input/event1 "$2" || fail "the buzz order did not follow the stamps ($2)"
    xdotool key Escape
    await_exit 0 "after Escape"
    grep -q '"event":"device".*"source":"evdev","buttons":20' record.jsonl || fail "the record names no FIFO device"
    tail -n 1 record.jsonl | grep -q '"event":"end","t_us":[0-9]*,"status":0}' || fail "the record does not end with the end line"
}

race OPEN.BIN waiting
race BIG.GIF drawing
echo "buzzer order test passed"
exit 0
