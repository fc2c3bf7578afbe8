#!/bin/sh
# The real program's two windows on a virtual X server of one display (--host-window): the show
# and the host view beside it, found by their titles; the host view's text read back through the
# program's font after a buzz, while "+100" is typed and on the scoreboard; keys acting in either
# window; Alt+Enter; closing the host view's window ends the show. Reports the wake-ups and CPU of
# the waiting program with both windows open.
#   host_view_test.sh QUIZBELL HOST_VIEW_PROBE DESKTOP_PROBE
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing, or the console font.
set -u
TEST_NAME="host view test"
. "$(dirname "$0")/x_session.sh"
QUIZBELL=$(absolute "$1")
VIEW=$(absolute "$2")
PROBE=$(absolute "$3")

need_tools Xvfb xdotool import

# The probe reads the view through the font the program draws with.
if ! "$VIEW" cells /dev/null 2>&1 | grep -q "not a screenshot"; then
    echo "host view test skipped: the console font default8x16 is not installed"
    exit 77
fi

fail() {
    echo "FAIL: $*"
    echo "--- host view as last read"; cat "$WORK/rows" 2>/dev/null
    echo "--- program output"; cat "$WORK/out" "$WORK/err" 2>/dev/null | grep -v "^quizbell-trace" | tail -20
    [ -n "${KEEP_SHOTS:-}" ] && cp "$WORK"/*.ppm "$KEEP_SHOTS"/ 2>/dev/null
    exit 1
}

WIDTH=1600
HEIGHT=900
start_session "$WIDTH" "$HEIGHT"

cd "$WORK" || exit 1
mkdir input  # no buzzer of the machine takes part: the keyboard's F5-F8 alone
printf '%s\r\n' \
    'CHECKPORT = NO' 'MOUSE = NO' 'LEARN = NO' 'GAME = UNLOCKED' 'SCOREBOARD = YES' \
    'NAME 1 = "Ada"' 'NAME 2 = "Brian"' 'PLAYER 1 = P1.PCX' 'PLAYER 2 = P2.PCX' 'UNLOCKED = OPEN.BIN' >QUIZBELL.INI
BORDER_BLUE=0000AA
YELLOW=FFFF55
"$PROBE" bin OPEN.BIN 20 && "$PROBE" pcx P1.PCX C83090 && "$PROBE" pcx P2.PCX 20A0F0 ||
    fail "cannot make the media files"

XDG_STATE_HOME="$WORK/state" QUIZBELL_INPUT_DIR="$WORK/input" SDL_AUDIODRIVER=dummy \
    "$QUIZBELL" --host-window >"$WORK/out" 2>"$WORK/err" &
QB_PID=$!

SHOW=$(timeout 10 xdotool search --sync --onlyvisible --name '^QuizBell( |$)' | head -n 1)
HOST=$(timeout 10 xdotool search --sync --onlyvisible --name '^QuizBell host view$' | head -n 1)
[ -n "$SHOW" ] || fail "no show window appeared"
[ -n "$HOST" ] || fail "no host view window appeared"
geometry() { xdotool getwindowgeometry --shell "$1" | tr '\n' ' '; }
# show_geometry_is "X Y WIDTH HEIGHT": the show's window has it now.
show_geometry_is() {
    eval "$(xdotool getwindowgeometry --shell "$SHOW" | sed 's/^/S_/')"
    [ "$S_X $S_Y $S_WIDTH $S_HEIGHT" = "$1" ]
}
eval "$(xdotool getwindowgeometry --shell "$HOST" | sed 's/^/H_/')"
eval "$(xdotool getwindowgeometry --shell "$SHOW" | sed 's/^/S_/')"
[ "$H_WIDTH" -eq 640 ] && [ "$H_HEIGHT" -eq 480 ] || fail "the host view is ${H_WIDTH}x${H_HEIGHT}, not 640x480"
[ $((S_X + S_WIDTH)) -le "$H_X" ] || fail "the show's window ($(geometry "$SHOW")) is not beside the host view ($(geometry "$HOST"))"
[ "$S_WIDTH" -lt "$WIDTH" ] || fail "the show is full screen, not a window beside the host view"
SHOW_GEOMETRY="$S_X $S_Y $S_WIDTH $S_HEIGHT"

# read_rows NAME: the host view's text now, in $WORK/rows.
read_rows() {
    import -window "$HOST" -depth 8 "$WORK/$1.ppm" 2>/dev/null && "$VIEW" cells "$WORK/$1.ppm" >"$WORK/rows"
}
# wait_for_rows NAME TEXT: reads the host view until a row holds TEXT (a fixed string).
rows_hold() { read_rows "$1" && grep -qF -- "$2" "$WORK/rows"; }
wait_for_rows() { retry 50 rows_hold "$1" "$2"; }
has_row() { grep -qE -- "$1" "$WORK/rows" || fail "${2:-no row matches '$1'}"; }

wait_for_rows open "QUESTION 1 OPEN - contestants may buzz." || fail "the host view does not show question 1 open"
has_row "Esc: credits and end\. Any other key: nobody answers\."
has_row "^ +1 +Ada +buzzer 1 +0 *$" "Ada, her buzzer and score are not listed"
has_row "^ keyboard F5-F8 +keyboard +never pressed"

# Waiting for a buzz with both windows open, once the second after the question opened (its
# waits keep pace while things happen) is over: wake-ups and CPU (reported, not judged).
sleep 2
HZ=$(getconf CLK_TCK)
switches() { cat /proc/"$QB_PID"/task/*/status | awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n }'; }
s0=$(switches); c0=$(awk '{print $14 + $15}' "/proc/$QB_PID/stat")
sleep 5
s1=$(switches); c1=$(awk '{print $14 + $15}' "/proc/$QB_PID/stat")
echo "waiting with both windows open: $(( (s1 - s0) / 5 )) wake-ups a second, $(awk "BEGIN { printf \"%.1f\", 100 * ($c1 - $c0) / ($HZ * 5) }")% of one core"

# A buzz with the show's window focused.
xdotool windowfocus "$SHOW" 2>/dev/null
xdotool keydown F5
wait_for_rows buzz "JUDGING Ada (1): C R T Y = correct; F I N W = wrong" || fail "the buzz did not reach the host view"
has_row "^  1\.  1 Ada +first" "the buzz order does not list Ada first"
has_row "^ keyboard F5-F8 +keyboard +HELD F5 = buzzer 1, 0 s ago" "the keyboard buzzer's press is not shown"
# The headline in yellow (pixel check of its first cells).
"$PROBE" find "$WORK/buzz.ppm" 8 32 56 16 $YELLOW 0 || fail "the headline is not yellow"
xdotool keyup F5

# The verdict and the points typed with the host view focused: its keys are the game's.
xdotool windowfocus "$HOST" 2>/dev/null
xdotool key c
sleep 0.3
xdotool key plus 1 0 0
wait_for_rows typed "SCORE ENTRY for Ada (1): +100" || fail "the host view does not show +100 being typed"
has_row "Enter adds and shows the board, F1-F4 give to another, Del reverses, Esc"
xdotool key Return
wait_for_rows board "SCOREBOARD is up; score entry for Ada (1) stands at +100." || fail "the host view does not show the board"
has_row "^ . 1 +Ada +buzzer 1 +100  scoring" "Ada's new score is not listed"
import -window root -depth 8 "$WORK/root.ppm" 2>/dev/null
"$PROBE" find "$WORK/root.ppm" "$S_X" "$S_Y" 4 4 $BORDER_BLUE 8 || fail "the show's window shows no scoreboard border"
xdotool key Return
wait_for_rows open2 "QUESTION 2 OPEN - contestants may buzz." || fail "the next question did not open"

# Alt+Enter: the show full screen and back to its place beside the host view, wherever the focus.
xdotool key alt+Return
retry 50 show_geometry_is "0 0 $WIDTH $HEIGHT" ||
    fail "Alt+Enter did not make the show full screen ($(geometry "$SHOW"))"
xdotool key alt+Return
retry 50 show_geometry_is "$SHOW_GEOMETRY" ||
    fail "Alt+Enter again did not bring the show back to $SHOW_GEOMETRY ($(geometry "$SHOW"))"

# Closing the host view's window ends the show as closing the show's does.
"$VIEW" close "$HOST" || fail "cannot ask the host view's window to close"
await_exit 143 "after the host view's window was closed"

echo "host view test passed"
exit 0
