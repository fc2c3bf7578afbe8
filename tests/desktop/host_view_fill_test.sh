#!/bin/sh
# The host view's window (--host-window, with --phones) on a virtual X server of 1920 x 1080,
# resized as a host drags it: the view keeps its aspect and grows with the window, sharp from
# twice its size up; while phones may join (registration, before the first question) the window
# holds the joining URL's QR code beside the view where there is room, which zbarimg reads back
# from a screenshot of the window; once the first question opens the code is gone.
#   host_view_fill_test.sh QUIZBELL HOST_VIEW_PROBE DESKTOP_PROBE
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick, zbarimg or the console font is missing.
set -u
TEST_NAME="host view fill test"
. "$(dirname "$0")/x_session.sh"
. "$(dirname "$0")/../phones/phones_session.sh"
QUIZBELL=$(absolute "$1")
VIEW=$(absolute "$2")
PROBE=$(absolute "$3")

need_tools Xvfb xdotool import convert zbarimg

if ! "$VIEW" cells /dev/null 2>&1 | grep -q "not a screenshot"; then
    echo "$TEST_NAME skipped: the console font default8x16 is not installed"
    exit 77
fi

fail() {
    echo "FAIL: $*"
    echo "--- host view as last read"; cat "$WORK/rows" 2>/dev/null
    echo "--- program output"; cat "$WORK/out" "$WORK/err" 2>/dev/null | grep -v "^quizbell-trace" | tail -20
    [ -n "${KEEP_SHOTS:-}" ] && cp "$WORK"/*.ppm "$KEEP_SHOTS"/ 2>/dev/null
    exit 1
}

start_session 1920 1080
cd "$WORK" || exit 1
mkdir input
printf '%s\r\n' \
    'CHECKPORT = NO' 'MOUSE = NO' 'LEARN = YES' 'GAME = UNLOCKED' 'SCOREBOARD = NO' \
    'NAME 1 = "Ada"' 'PLAYER 1 = P1.PCX' 'UNLOCKED = OPEN.BIN' >QUIZBELL.INI
"$PROBE" bin OPEN.BIN 20 && "$PROBE" pcx P1.PCX C83090 || fail "cannot make the media files"

XDG_STATE_HOME="$WORK/state" QUIZBELL_INPUT_DIR="$WORK/input" SDL_AUDIODRIVER=dummy \
    listen_for_phones --host-window --no-record
[ -n "$URL" ] || fail "no phones line"

HOST=$(timeout 10 xdotool search --sync --onlyvisible --name '^QuizBell host view$' | head -n 1)
[ -n "$HOST" ] || fail "no host view window appeared"

# shot NAME: the host view's window now, in $WORK/NAME.ppm.
shot() { import -window "$HOST" -depth 8 "$WORK/$1.ppm" 2>/dev/null; }
# rows_at NAME X Y SCALE: the text of the view drawn at X,Y at a whole SCALE, in $WORK/rows.
rows_at() {
    convert "$WORK/$1.ppm" -crop "$((640 * $4))x$((480 * $4))+$2+$3" +repage -sample "$((100 / $4))%" \
        "$WORK/$1-1x.ppm" && "$VIEW" cells "$WORK/$1-1x.ppm" >"$WORK/rows"
}
# Whether a reader finds the joining URL in a shot taken now (NAME), and nothing else; or no code.
code_reads() { shot "$1" && [ "$(zbarimg --raw -q "$WORK/$1.ppm" 2>/dev/null)" = "$URL" ]; }
no_code() { shot "$1" && ! zbarimg --raw -q "$WORK/$1.ppm" >/dev/null 2>&1; }
# resize W H: the window at the screen's top-left (a screenshot holds only what is on the screen), W x H.
resize() {
    xdotool windowmove "$HOST" 0 0
    xdotool windowsize "$HOST" "$1" "$2"
    retry 50 sized "$1" "$2" || fail "the host view's window did not become $1x$2"
    sleep 0.5  # its next frame
}
sized() {
    eval "$(xdotool getwindowgeometry --shell "$HOST" | sed 's/^/H_/')"
    [ "$H_WIDTH $H_HEIGHT" = "$1 $2" ]
}
view_shows() { shot "$1" && rows_at "$1" "$2" "$3" "$4" && grep -qF -- "$5" "$WORK/rows"; }

# As it opens with --phones: the view at 1x and the room kept beside it for the code centred
# together; loopback's URL makes a code of 29 modules (the room 2 x 8 + 37 x 3: the view at 6,0).
eval "$(xdotool getwindowgeometry --shell "$HOST" | sed 's/^/H_/')"
[ "$H_WIDTH $H_HEIGHT" = "779 480" ] || fail "the host view's window is ${H_WIDTH}x${H_HEIGHT}, not 779x480"
retry 50 view_shows opened 6 0 1 "REGISTRATION" || fail "the host view does not show registration at 1x"
grep -qF "Phones join at $URL" "$WORK/rows" || fail "the host view does not give the joining URL"
retry 20 code_reads opened || fail "no reader finds $URL beside the host view as it opened"

# Its own size: the view at 1x fills it and keeps it; no room beside it for the code.
resize 640 480
retry 20 view_shows small 0 0 1 "REGISTRATION" || fail "the 640x480 host view does not show registration"
no_code small || fail "a code was read off the 640x480 host view, where there is no room for it"

# A 1366 x 768 screen's size (16:9): the view fills the height at its aspect (1024 x 768) in the
# middle, the code in the margin at its right.
resize 1366 768
retry 20 code_reads wide || fail "no reader finds $URL beside the host view at 1366x768"
"$PROBE" find "$WORK/wide.ppm" 0 0 171 768 FFFFFF 0 && fail "something is drawn left of the view at 1366x768"
"$PROBE" find "$WORK/wide.ppm" 184 52 24 24 FFFF55 0 || fail "the headline is not where a 1024x768 view has it"

# Wider than twice its size: sharp at 2x, centred, the code beside it.
resize 1800 1000
retry 20 view_shows wider 260 20 2 "REGISTRATION" || fail "the host view at 1800x1000 is not drawn at 2x at 260,20"
retry 20 code_reads wider || fail "no reader finds $URL beside the 2x host view"

# Registration done (F5 claims buzzer 1 for Ada), the first question opens: the code goes.
xdotool windowfocus "$HOST" 2>/dev/null
xdotool key F5
retry 50 view_shows open 260 20 2 "QUESTION 1 OPEN" || fail "the first question did not open"
no_code open || fail "the code is still shown once the first question opened"
"$PROBE" find "$WORK/open.ppm" 1540 0 260 1000 FFFFFF 0 && fail "the code's margin was not cleared"

# Without the code, 1300 x 1000 shows the view at 2x (10,20), as 1280 x 1024 would.
resize 1300 1000
retry 20 view_shows twice 10 20 2 "QUESTION 1 OPEN" || fail "the host view at 1300x1000 is not drawn at 2x at 10,20"

echo "$TEST_NAME passed"
exit 0
