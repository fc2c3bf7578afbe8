#!/bin/sh
# The host's own sounds on the real program (--sounds) under a virtual X server, recorded by SDL's
# disk audio driver: the buzz (a WAV) and the correct verdict (a FLAC made by sox) play sample for
# sample as their files hold them, each whole and from the start of a device buffer, where its
# tone would have started; the incorrect verdict, which the folder lacks, keeps its 37 Hz tone. An
# OGG at another rate keeps its pitch and length once converted to the device's.
#   sounds_desktop_test.sh QUIZBELL DESKTOP_PROBE SOUND_PROBE
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick's import or sox is missing.
set -u
TEST_NAME="sounds desktop test"
. "$(dirname "$0")/../desktop/x_session.sh"
QUIZBELL=$(absolute "$1")
PROBE=$(absolute "$2")
SOUND_PROBE=$(absolute "$3")

need_tools Xvfb xdotool import sox

fail() {
    echo "FAIL: $*"
    echo "--- program output"; cat "$WORK/out" "$WORK/err" 2>/dev/null | tail -20
    exit 1
}

WIDTH=640
HEIGHT=480
start_session "$WIDTH" "$HEIGHT"
BUFFER=512   # samples a callback fills (src/frontend/sdl/audio.cpp)
RATE=44100

cd "$WORK" || exit 1
printf '%s\r\n' 'CHECKPORT = NO' 'MOUSE = NO' 'LEARN = NO' 'GAME = UNLOCKED' \
    'PLAYER 1 = P1.PCX' 'PLAYER 2 = P2.PCX' 'UNLOCKED = OPEN.BIN' >QUIZBELL.INI
OPEN_COLOUR=00AA00
P1_COLOUR=C83090
P2_COLOUR=20A0F0
"$PROBE" bin OPEN.BIN 20 && "$PROBE" pcx P1.PCX $P1_COLOUR && "$PROBE" pcx P2.PCX $P2_COLOUR ||
    fail "cannot make the media files"
mkdir sounds
# 0.3 s and 0.25 s, each of its own samples: each plays out before the next key (0.6 s on).
"$SOUND_PROBE" wav sounds/Buzz.WAV $RATE 13230 7 && "$SOUND_PROBE" wav correct.wav $RATE 11025 11 &&
    sox correct.wav sounds/CORRECT.flac || fail "cannot make the sound files"

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio.raw" XDG_STATE_HOME="$WORK/state" \
    "$QUIZBELL" --windowed --sounds sounds >"$WORK/out" 2>"$WORK/err" &
QB_PID=$!
WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --name QuizBell | head -n 1)
[ -n "$WINDOW" ] || fail "no window appeared"
xdotool windowfocus "$WINDOW" 2>/dev/null
CENTRE="$((WIDTH / 2 - 2)) $((HEIGHT / 2 - 2)) 4 4"
wait_for_colour open $CENTRE $OPEN_COLOUR || fail "the open question's screen did not appear"

xdotool keydown F5
wait_for_colour buzz1 $CENTRE $P1_COLOUR || fail "contestant 1's picture did not follow buzzer 1"
xdotool keyup F5
sleep 0.6
xdotool key c
sleep 0.6
xdotool key Escape
wait_for_colour open2 $CENTRE $OPEN_COLOUR || fail "the next question did not open"
xdotool keydown F6
wait_for_colour buzz2 $CENTRE $P2_COLOUR || fail "contestant 2's picture did not follow buzzer 2"
xdotool keyup F6
sleep 0.6
xdotool key w
sleep 0.6
xdotool key Escape
sleep 0.6
xdotool key Escape
await_exit 0 "after Escape"

"$SOUND_PROBE" find audio.raw sounds/Buzz.WAV $BUFFER >buzz.found || fail "no sound recording"
"$SOUND_PROBE" find audio.raw correct.wav $BUFFER >correct.found || fail "no sound recording"
echo "buzz.wav in the recording (start, matched, length, aligned):"; cat buzz.found
echo "CORRECT.flac in the recording:"; cat correct.found
# whole_at_buffers FILE COUNT: COUNT places, each the whole clip from a buffer's start.
whole_at_buffers() {
    awk -v want="$2" '$2 == $3 && $4 == 1 { n++ } END { exit !(n == want && NR == want) }' "$1"
}
whole_at_buffers buzz.found 2 || fail "the buzz sound is not played whole, from a buffer's start, at both buzz-ins"
whole_at_buffers correct.found 1 || fail "the correct sound is not played whole, from a buffer's start"

# What sounds besides: the 37 Hz tone of the incorrect verdict, and no buzz or correct tone.
"$PROBE" tone audio.raw $RATE >tones || fail "no sound recording"
echo "stretches of sound (start ms, length ms, Hz):"; cat tones
awk '$3 > 33 && $3 < 41 && $2 >= 300 { n++ } END { exit !(n == 1) }' tones ||
    fail "not one incorrect tone of 37 Hz and at least 300 ms"
awk '($3 > 970 && $3 < 1030) || ($3 > 4850 && $3 < 5150) { n++ } END { exit n != 0 }' tones ||
    fail "a buzz or correct tone sounded, though the folder has its sound"

# A sound at another rate and in stereo (an OGG of 22050 Hz made by sox): converted to the device's
# rate, it keeps its pitch and its length. Escape while the host judges ends the show.
mkdir "$WORK/ogg" "$WORK/ogg/sounds" && cp QUIZBELL.INI OPEN.BIN P1.PCX P2.PCX "$WORK/ogg/" && cd "$WORK/ogg" ||
    exit 1
sox -n -r 22050 -c 2 sounds/buzz.OGG synth 0.4 sine 440 || fail "cannot make the OGG sound"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/ogg/audio.raw" XDG_STATE_HOME="$WORK/state" \
    "$QUIZBELL" --windowed --sounds sounds >"$WORK/out" 2>"$WORK/err" &
QB_PID=$!
WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --name QuizBell | head -n 1)
[ -n "$WINDOW" ] || fail "no window appeared for the OGG sound"
xdotool windowfocus "$WINDOW" 2>/dev/null
wait_for_colour ogg_open $CENTRE $OPEN_COLOUR || fail "the open question's screen did not appear"
xdotool keydown F5
wait_for_colour ogg_buzz $CENTRE $P1_COLOUR || fail "contestant 1's picture did not follow buzzer 1"
xdotool keyup F5
sleep 0.8
xdotool key Escape
await_exit 0 "after Escape while judging"
"$PROBE" tone audio.raw $RATE >tones || fail "no sound recording"
echo "the OGG sound (start ms, length ms, Hz):"; cat tones
awk '$3 > 430 && $3 < 450 && $2 > 390 && $2 < 410 { n++ } END { exit !(n == 1 && NR == 1) }' tones ||
    fail "the OGG sound did not play once at 440 Hz for 0.4 s"

echo "sounds desktop test passed"
exit 0
