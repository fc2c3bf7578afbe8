#!/bin/sh
# The real program on a virtual X server: a frame that changed little goes to the X server
# directly (x11_present.h), and what the server then shows is pixel for pixel what SDL's whole
# frame of the same state shows. On a text screen (the cursor's blink) and on the registration
# screen (its border's steps): the screen is read back after a frame sent directly; the window is
# then unmapped and mapped again, which repaints it whole through SDL, and read back again. A pair
# counts when the trace shows no frame during either read, the repaint as the one frame between
# them, and both in the same display generation and blink phase.
#   present_pixels_test.sh QUIZBELL DESKTOP_PROBE
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing.
set -u
TEST_NAME="present pixels test"
. "$(dirname "$0")/x_session.sh"
QUIZBELL=$(absolute "$1")
PROBE=$(absolute "$2")

need_tools Xvfb xdotool import

fail() {
    echo "FAIL: $*"
    echo "--- program output"; grep -v "^quizbell-trace" "$WORK/err" 2>/dev/null | tail -20
    [ -n "${KEEP_SHOTS:-}" ] && cp "$WORK"/*.ppm "$KEEP_SHOTS"/ 2>/dev/null
    exit 1
}

start_session 800 600

presents() { grep -c " present generation " "$WORK/err"; }
present_line() { grep " present generation " "$WORK/err" | sed -n "$1p"; }
field() { echo "$1" | sed -n "s/.* $2 \([0-9]*\).*/\1/p"; }
# shoot NAME: the screen read back, as the trace's last frame left it; false when a frame was
# presented meanwhile. $shot_count is that frame's number in the trace.
shoot() {
    shot_count=$(presents)
    import -window root -depth 8 "$WORK/$1.ppm" 2>/dev/null && [ "$(presents)" -eq "$shot_count" ]
}

# check NAME PAIRS: at least PAIRS pairs of frames of the running program compared, each of the
# two blink phases among them.
check() {
    pairs=0; phases=; tries=0
    while [ $pairs -lt "$2" ] || { [ "$phases" != "01" ] && [ "$phases" != "10" ]; }; do
        tries=$((tries + 1))
        [ $tries -gt 100 ] && fail "$1: $pairs frames sent directly compared in $tries tries (phases '$phases')"
        shoot direct || continue
        n=$shot_count
        direct=$(present_line "$n")
        [ "$(field "$direct" direct)" = 1 ] || continue
        xdotool windowunmap --sync "$WINDOW" windowmap --sync "$WINDOW" 2>/dev/null
        retry 20 sh -c "[ \$(grep -c ' present generation ' '$WORK/err') -gt $n ]" || fail "$1: no repaint after mapping"
        shoot whole && [ "$shot_count" -eq $((n + 1)) ] || continue
        whole=$(present_line "$shot_count")
        [ "$(field "$whole" whole)" = 1 ] && [ "$(field "$whole" generation)" = "$(field "$direct" generation)" ] &&
            [ "$(field "$whole" blink)" = "$(field "$direct" blink)" ] || continue
        cmp -s "$WORK/direct.ppm" "$WORK/whole.ppm" ||
            fail "$1: the frame sent directly differs from SDL's whole frame (blink $(field "$direct" blink))"
        pairs=$((pairs + 1))
        case "$phases" in *"$(field "$direct" blink)"*) ;; *) phases="$phases$(field "$direct" blink)" ;; esac
    done
    echo "$1: $pairs frames sent directly equal SDL's whole frames ($tries tries)"
}

# run_quiz NAME LEARN: the program on a text screen of blanks, registering contestants first when
# LEARN is YES.
run_quiz() {
    mkdir -p "$WORK/$1" && cd "$WORK/$1" || exit 1
    printf '%s\r\n' 'CHECKPORT = NO' 'MOUSE = NO' "LEARN = $2" 'GAME = UNLOCKED' 'PLAYER 1 = OPEN.BIN' \
        'UNLOCKED = OPEN.BIN' >QUIZBELL.INI
    "$PROBE" bin OPEN.BIN 20 || fail "cannot make the text screen"
    QUIZBELL_WINDOWED=1 XDG_STATE_HOME="$WORK/state" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
        QUIZBELL_TRACE=1 "$QUIZBELL" >"$WORK/out" 2>"$WORK/err" &
    QB_PID=$!
    WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --name QuizBell | head -n 1)
    [ -n "$WINDOW" ] || fail "$1: no window appeared"
    sleep 1
}

run_quiz text NO
check "text screen" 4
stop_program

run_quiz registration YES
check "registration" 4
stop_program

echo "present pixels test passed"
exit 0
