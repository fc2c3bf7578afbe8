#!/bin/sh
# --wide on the real program under a virtual X server of 1920 x 1080 (a 16:9 projector): a 16:9
# photo fills the screen to its edges, where without the option it stands in the 4:3 frame with
# black bars beside it; a text screen keeps its bars either way. --check --wide judges photos
# against the display's wide mode.
#   wide_test.sh QUIZBELL DESKTOP_PROBE
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import or convert is missing.
set -u
TEST_NAME="wide test"
. "$(dirname "$0")/x_session.sh"
QUIZBELL=$(absolute "$1")
PROBE=$(absolute "$2")

need_tools Xvfb xdotool import convert

fail() {
    echo "FAIL: $*"
    echo "--- program output"; cat "$WORK/out" "$WORK/err" 2>/dev/null | grep -v "^quizbell-trace" | tail -20
    [ -n "${KEEP_SHOTS:-}" ] && cp "$WORK"/*.ppm "$KEEP_SHOTS"/ 2>/dev/null
    exit 1
}

WIDTH=1920
HEIGHT=1080
start_session "$WIDTH" "$HEIGHT"

# The welcome: the photo, then a text screen of green blanks; Enter steps on, Escape ends.
cd "$WORK" || exit 1
printf '%s\r\n' 'CHECKPORT = NO' 'MOUSE = NO' 'LEARN = NO' 'GAME = UNLOCKED' 'PLAYER 1 = TEXT.BIN' \
    'UNLOCKED = TEXT.BIN' 'WELCOME = PHOTO.PNG TEXT.BIN' >QUIZBELL.INI
PHOTO=C8A018
TEXT=00AA00  # attribute 0x20: green blanks
"$PROBE" bin TEXT.BIN 20 && convert -size 320x180 "xc:#$PHOTO" PHOTO.PNG || fail "cannot make the media files"

# Where the bars of a 4:3 frame lie on this screen (it spans x 240 to 1679), and its corners.
LEFT_BAR="100 500 8 8"
RIGHT_BAR="1812 500 8 8"
TOP_LEFT="0 0 4 4"
BOTTOM_RIGHT="1916 1076 4 4"
CENTRE="958 538 4 4"

# run_show NAME [OPTION]: starts the show, waits for the photo.
run_show() {
    XDG_STATE_HOME="$WORK/state" SDL_AUDIODRIVER=dummy QUIZBELL_TRACE=1 "$QUIZBELL" "$@" >"$WORK/out" 2>"$WORK/err" &
    QB_PID=$!
    WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --name QuizBell | head -n 1)
    [ -n "$WINDOW" ] || fail "no window appeared"
    xdotool windowfocus "$WINDOW" 2>/dev/null
    wait_for_colour photo $CENTRE $PHOTO || fail "the photo did not appear ($*)"
}
# is_colour NAME X Y W H COLOUR: in a new screenshot, a pixel of the rectangle is that colour and
# none is the other of the two the screen shows here (black, the photo's).
is_colour() {
    import -window root -depth 8 "$WORK/$1.ppm" 2>/dev/null || fail "no screenshot"
    "$PROBE" find "$WORK/$1.ppm" "$2" "$3" "$4" "$5" "$6" 8 && ! "$PROBE" find "$WORK/$1.ppm" "$2" "$3" "$4" "$5" \
        "$(if [ "$6" = 000000 ]; then echo $PHOTO; else echo 000000; fi)" 8
}

# Without --wide: the photo in the 4:3 frame, black bars beside it.
run_show
is_colour plain_left $LEFT_BAR 000000 || fail "without --wide, no black bar left of the photo"
is_colour plain_right $RIGHT_BAR 000000 || fail "without --wide, no black bar right of the photo"
xdotool key Escape Escape Escape
await_exit 0 "after Escape, without --wide"

# With --wide: the photo to the screen's edges and corners, in the wide mode at the screen's size.
run_show --wide
for spot in LEFT_BAR RIGHT_BAR TOP_LEFT BOTTOM_RIGHT; do
    eval "rect=\$$spot"
    # shellcheck disable=SC2086
    is_colour "wide_$spot" $rect $PHOTO || fail "with --wide, the photo does not reach $spot ($rect)"
done
grep -q "present generation [0-9]* mode 29" "$WORK/err" || fail "no frame of the wide mode 29 was presented"
# The text screen after it keeps its 4:3 frame: its bars are back.
xdotool key Return
wait_for_colour text $CENTRE $TEXT || fail "the text screen did not follow the photo"
is_colour text_left $LEFT_BAR 000000 || fail "with --wide, the text screen lost its left bar"
is_colour text_right $RIGHT_BAR 000000 || fail "with --wide, the text screen lost its right bar"
xdotool key Escape Escape Escape
await_exit 0 "after Escape, with --wide"

# --check --wide: a 64 x 36 photo is enlarged 30 times on this screen's wide mode; with --windowed
# the show's window is 4:3 and the photo is judged in the 1024 x 768 mode, as without --wide.
convert -size 64x36 "xc:#$PHOTO" PHOTO.PNG || fail "cannot make the small photo"
"$QUIZBELL" --check --wide >"$WORK/check" 2>&1
grep -q "PHOTO.PNG: a picture of 64 x 36, enlarged 30 times to 1920 x 1080" "$WORK/check" ||
    { cat "$WORK/check"; fail "--check --wide did not judge the photo against the wide mode"; }
"$QUIZBELL" --check --wide --windowed >"$WORK/check" 2>&1
grep -q "PHOTO.PNG: a picture of 64 x 36, enlarged 16 times to 1024 x 576" "$WORK/check" ||
    { cat "$WORK/check"; fail "--check --wide --windowed did not judge the photo in the 4:3 mode"; }

echo "wide test passed"
exit 0
