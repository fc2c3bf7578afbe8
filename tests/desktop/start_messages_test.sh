#!/bin/sh
# What a host started from the desktop menu sees, on a virtual X server:
#   - a refused start (CHECKPORT = YES, no buzzer) with standard output not a terminal opens a
#     message window titled QuizBell that stays until it is closed (as a window manager closes it),
#     and prints on standard output exactly what it prints with no display at all; a long list of
#     messages still fits the screen;
#   - the same start with standard output a terminal opens no window and ends at once;
#   - a show without a sound device: none of the sound library's own lines on stderr, one of ours.
#   start_messages_test.sh QUIZBELL HOST_VIEW_PROBE DESKTOP_PROBE
# Exits 77 (skipped) when Xvfb, xdotool, xwininfo or script is missing.
set -u
TEST_NAME="start messages test"
. "$(dirname "$0")/x_session.sh"
QUIZBELL=$(absolute "$1")
VIEW=$(absolute "$2")
PROBE=$(absolute "$3")

need_tools Xvfb xdotool xwininfo script

fail() {
    echo "FAIL: $*"
    echo "--- program output"; cat "$WORK/out" "$WORK/err" 2>/dev/null | tail -20
    exit 1
}

start_session 1024 768
cd "$WORK" || exit 1
mkdir input  # no buzzer of the machine takes part
export QUIZBELL_INPUT_DIR="$WORK/input" XDG_STATE_HOME="$WORK/state"
mkdir refused
printf '%s\r\n' 'CHECKPORT = YES' 'MOUSE = NO' 'PLAYER 1 = P1.PCX' >refused/QUIZBELL.INI

# The windows titled QuizBell, by id (xdotool's name search misses the message window's UTF-8 title).
quizbell_windows() { xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "QuizBell".*/\1/p'; }
message_window() { [ -n "$(quizbell_windows)" ]; }

# No display at all: what standard output says, and that the start is refused.
env -u DISPLAY "$QUIZBELL" refused >"$WORK/expected" 2>/dev/null
status=$?
[ $status -eq 1 ] || fail "without a display the refused start ended with $status, not 1"
grep -q "No game port detected" "$WORK/expected" || fail "the start was not refused for its buzzers"

# Standard output a file, as from the desktop menu: the message window, until it is closed.
"$QUIZBELL" refused >"$WORK/out" 2>"$WORK/err" &
QB_PID=$!
retry 100 message_window || fail "no message window appeared (the X server needs fonts: xfonts-base)"
sleep 1
kill -0 "$QB_PID" 2>/dev/null || fail "the program ended while its message window was open"
cmp -s "$WORK/expected" "$WORK/out" || fail "standard output is not what it is without a display"
window=$(quizbell_windows | head -n 1)
"$VIEW" close "$((window))" || fail "cannot ask the message window to close"
await_exit 1 "after its message window was closed"
message_window && fail "the message window is still there"

# Two hundred mistakes: the window still fits the screen (its first lines and its last).
mkdir long
{
    printf '%s\r\n' 'CHECKPORT = NO' 'MOUSE = NO'
    i=0
    while [ $i -lt 200 ]; do printf 'NOTAWORD%d = 1\r\n' $i; i=$((i + 1)); done
} >long/QUIZBELL.INI
"$QUIZBELL" long >"$WORK/out" 2>"$WORK/err" &
QB_PID=$!
retry 100 message_window || fail "no message window appeared for the long list"
window=$(quizbell_windows | head -n 1)
height=$(xwininfo -id "$window" | sed -n 's/^ *Height: *//p')
[ "$height" -le 768 ] || fail "the message window is $height pixels high, more than the screen"
grep -q "Detected (200) Errors" "$WORK/out" || fail "standard output lacks the long list's refusal"
"$VIEW" close "$((window))" || fail "cannot ask the message window to close"
await_exit 1 "after the long list's message window was closed"

# Standard output a terminal: the messages are read there; no window, an end at once.
script -qec "'$QUIZBELL' refused" /dev/null >"$WORK/terminal" 2>&1 </dev/null &
QB_PID=$!
await_exit 1 "with standard output a terminal"
message_window && fail "a message window opened though standard output was a terminal"
grep -q "No game port detected" "$WORK/terminal" || fail "the terminal did not show the refusal"

# A show without a sound device (ALSA asked for one that does not exist): one line of ours.
mkdir show
printf '%s\r\n' 'CHECKPORT = NO' 'MOUSE = NO' 'LEARN = NO' 'GAME = UNLOCKED' 'PLAYER 1 = P1.PCX' \
    'UNLOCKED = OPEN.BIN' >show/QUIZBELL.INI
(cd show && "$PROBE" bin OPEN.BIN 20 && "$PROBE" pcx P1.PCX C83090) || fail "cannot make the media files"
SDL_AUDIODRIVER=alsa AUDIODEV=quizbell-no-such-device "$QUIZBELL" --windowed show >"$WORK/out" 2>"$WORK/err" &
QB_PID=$!
timeout 10 xdotool search --sync --onlyvisible --name QuizBell >/dev/null || fail "the show's window did not appear"
sleep 0.5
stop_program
grep -q "^ALSA lib" "$WORK/err" && fail "the sound library's own lines reached stderr"
silent=$(grep -c "the show runs silent" "$WORK/err")
[ "$silent" -eq 1 ] || fail "$silent lines said the show runs silent, not 1"
grep "the show runs silent" "$WORK/err"
echo "start messages test passed"
