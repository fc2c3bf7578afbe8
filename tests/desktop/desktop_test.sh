#!/bin/sh
# The real program on a virtual X server: started in a directory of its own, driven with
# synthetic key presses, checked by screenshots and by the recording of SDL's disk audio driver.
#   desktop_test.sh QUIZBELL DESKTOP_PROBE
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing.
set -u
TEST_NAME="desktop test"
. "$(dirname "$0")/x_session.sh"
QUIZBELL=$(absolute "$1")
PROBE=$(absolute "$2")

need_tools Xvfb xdotool import

fail() {
    echo "FAIL: $*"
    echo "--- program output"; cat "$WORK/out" "$WORK/err" 2>/dev/null | grep -v "^quizbell-trace" | tail -20
    [ -n "${KEEP_SHOTS:-}" ] && cp "$WORK"/*.ppm "$KEEP_SHOTS"/ 2>/dev/null
    exit 1
}

WIDTH=1024
HEIGHT=768
start_session "$WIDTH" "$HEIGHT"

# The quiz: no port, mouse or registration needed, every question open at once.
cd "$WORK" || exit 1
printf '%s\r\n' \
    'CHECKPORT = NO' 'MOUSE = NO' 'LEARN = NO' 'GAME = UNLOCKED' 'LEDS = YES' 'SCOREBOARD = YES' \
    'NAME 1 = "Ada"' 'PLAYER 1 = P1.PCX' 'PLAYER 2 = P2.PCX' 'UNLOCKED = OPEN.BIN' >QUIZBELL.INI
OPEN_COLOUR=00AA00   # attribute 0x20: green blanks
P1_COLOUR=C83090
P2_COLOUR=20A0F0
BORDER_BLUE=0000AA
SCORE_CYAN=00AAAA
"$PROBE" bin OPEN.BIN 20 && "$PROBE" pcx P1.PCX $P1_COLOUR && "$PROBE" pcx P2.PCX $P2_COLOUR ||
    fail "cannot make the media files"

XDG_STATE_HOME="$WORK/state" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio.raw" QUIZBELL_TRACE=1 \
    "$QUIZBELL" >"$WORK/out" 2>"$WORK/err" &
QB_PID=$!

WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --name QuizBell | head -n 1)
[ -n "$WINDOW" ] || fail "no window appeared"
xdotool windowfocus "$WINDOW" 2>/dev/null

CENTRE="$((WIDTH / 2 - 2)) $((HEIGHT / 2 - 2)) 4 4"

wait_for_colour open $CENTRE $OPEN_COLOUR || fail "the open question's screen did not appear"

# Waiting for a buzz: the program's CPU time over a few seconds (reported, not judged).
HZ=$(getconf CLK_TCK)
before=$(awk '{print $14 + $15}' "/proc/$QB_PID/stat")
sleep 5
after=$(awk '{print $14 + $15}' "/proc/$QB_PID/stat")
echo "CPU while waiting for a buzz: $(awk "BEGIN { printf \"%.1f\", 100 * ($after - $before) / ($HZ * 5) }")% of one core"

xdotool keydown F5
wait_for_colour buzz1 $CENTRE $P1_COLOUR || fail "contestant 1's picture did not follow buzzer 1"
xdotool keyup F5
title=$(xdotool getwindowname "$WINDOW")
case "$title" in
    *"[Scroll]"*) ;;
    *) fail "the title shows no Scroll Lock for contestant 1: '$title'" ;;
esac

# Each tone sounds at least 300 ms: the verdict waits until the buzz tone has died away, so the
# recording holds them apart.
sleep 0.6
xdotool key c
sleep 0.3
xdotool key plus 1 0 0 Return
wait_for_colour board 2 2 4 4 $BORDER_BLUE || fail "no blue border: the scoreboard did not follow the points"
"$PROBE" find "$WORK/board.ppm" 0 0 $WIDTH $HEIGHT $SCORE_CYAN 8 || fail "the scoreboard shows no score"

# Leave the board, then Escape at the next question ends the game.
xdotool key Return
wait_for_colour open2 $CENTRE $OPEN_COLOUR || fail "the next question did not open"
xdotool key F6
wait_for_colour buzz2 $CENTRE $P2_COLOUR || fail "contestant 2's picture did not follow buzzer 2"
# A wrong answer: the low tone. Escape leaves its score entry; once the tone has died away, Escape
# at the open question ends the game (the end would cut a tone short).
sleep 0.6
xdotool key w
sleep 0.3
xdotool key Escape
sleep 0.6
xdotool key Escape
await_exit 0 "after Escape"

# Buzzer key to the first frame presented after it, on SDL's clock (reported, not judged).
awk '/buzzer key 1 down/ { down = $2 } down != "" && /present/ { print "buzzer 1 to first frame: " $2 - down " ms"; exit }' "$WORK/err"

# The tones in the recording: the buzz tone (1000 Hz, twice), the correct verdict's (5000 Hz) and
# the incorrect verdict's (37 Hz), each at least 300 ms long (--min-tone-ms, default 300), though
# the program keeps each on only while its file draws, a few milliseconds.
"$PROBE" tone "$WORK/audio.raw" 44100 >"$WORK/tones" || fail "no sound recording"
echo "tones (start ms, length ms, Hz):"; cat "$WORK/tones"
# tone_of LOW HIGH COUNT WHAT: COUNT stretches between LOW and HIGH Hz, each 300 ms or more.
tone_of() {
    awk -v low="$1" -v high="$2" -v want="$3" '$3 > low && $3 < high { n++; if ($2 < 300) short++ }
        END { exit !(n == want && short == 0) }' "$WORK/tones" ||
        fail "not $3 $4 tone(s) of at least 300 ms"
}
tone_of 970 1030 2 "1000 Hz buzz"
tone_of 4850 5150 1 "5000 Hz correct"
tone_of 33 41 1 "37 Hz incorrect"
[ "$(wc -l <"$WORK/tones")" -eq 4 ] || fail "other sounds than the four tones"

# Today's pictures: an animated GIF plays in the window, then a PNG shows in the true-colour mode.
mkdir "$WORK/pictures" && cd "$WORK/pictures" || exit 1
printf '%s\r\n' 'CHECKPORT = NO' 'MOUSE = NO' 'LEARN = NO' 'GAME = UNLOCKED' 'PLAYER 1 = P1.BIN' \
    'UNLOCKED = P1.BIN' 'WELCOME = ANIM.GIF PHOTO.PNG' >QUIZBELL.INI
"$PROBE" bin P1.BIN 20 &&
    convert -size 64x48 -delay 30 xc:'#FF0000' xc:'#00FF00' xc:'#0000FF' -loop 0 ANIM.GIF &&
    convert -size 320x240 xc:'#C8A018' PHOTO.PNG || fail "cannot make the pictures"
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio2.raw" \
    "$QUIZBELL" >"$WORK/out" 2>"$WORK/err" &
QB_PID=$!
timeout 10 xdotool search --sync --onlyvisible --name QuizBell >/dev/null || fail "no window for the pictures"
wait_for_colour anim_red $CENTRE FF0000 || fail "the animation's first frame did not appear"
wait_for_colour anim_green $CENTRE 00FF00 || fail "the animation's second frame did not follow"
wait_for_colour anim_blue $CENTRE 0000FF || fail "the animation's third frame did not follow"
wait_for_colour anim_again $CENTRE FF0000 || fail "the animation did not loop"
# The program's CPU time and wake-ups (context switches of all its threads) over 2 s while the
# animation plays, and while the PNG is up: reported, not judged.
switches() { cat /proc/"$QB_PID"/task/*/status | awk '/ctxt_switches/ { n += $2 } END { print n }'; }
measure() {
    before=$(awk '{print $14 + $15}' "/proc/$QB_PID/stat"); woken=$(switches)
    sleep 2
    after=$(awk '{print $14 + $15}' "/proc/$QB_PID/stat"); woken_after=$(switches)
    echo "$1: $(awk "BEGIN { printf \"%.1f\", 100 * ($after - $before) / ($HZ * 2) }")% of one core, $(( (woken_after - woken) / 2 )) wake-ups a second"
}
measure "CPU while a 3-frame GIF plays (300 ms a frame)"
wait_for_colour photo $CENTRE C8A018 || fail "the PNG did not follow the animation"
measure "CPU while the PNG is up"
xdotool key Escape Escape Escape
await_exit 0 "after Escape, after the pictures"

echo "desktop test passed"
exit 0
