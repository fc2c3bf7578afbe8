#!/bin/sh
# The demo quiz shows the room what a room should see. In a copy of examples/demo:
#  - make_media.py makes every file of the demo byte for byte as checked in, and the contestants'
#    cards carry the names of its QUIZBELL.INI (another name makes another card);
#  - the scripted tour (tour.script, with --questions questions.txt) runs to its end;
#  - no screen the room sees tells the host what to press;
#  - during question 1 the host view shows question 1's text and answer from the notes file;
#  - the phone photo CAFE.JPG, stored sideways with EXIF Orientation 6, is shown upright: the
#    picture on the screen is ImageMagick's -auto-orient of it.
#   demo_test.sh DEMO_DIR QUIZBELL_SCRIPTED
# Exits 77 (skipped) without python3 or ImageMagick.
set -u
DEMO=$1
SCRIPTED=$2
for tool in python3 convert identify compare; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cp -r "$DEMO" "$WORK/made" && cp -r "$DEMO" "$WORK/demo" || fail "cannot copy the demo"
(cd "$WORK/made" && python3 make_media.py) >"$WORK/made.txt" || fail "make_media.py failed"
awk '{ print $1 }' "$WORK/made.txt" >"$WORK/files.txt"
[ "$(wc -l <"$WORK/files.txt")" -ge 23 ] || fail "make_media.py made too few files: $(cat "$WORK/made.txt")"
while read -r file; do
    cmp -s "$DEMO/$file" "$WORK/made/$file" || fail "$file is not what make_media.py makes (run it in examples/demo)"
done <"$WORK/files.txt"
# The cards follow QUIZBELL.INI: another name for contestant 1 makes another card 1, and only it.
sed 's/^NAME 1 = "Ada"/NAME 1 = "Zoe"/' "$DEMO/QUIZBELL.INI" >"$WORK/made/QUIZBELL.INI"
(cd "$WORK/made" && python3 make_media.py) >/dev/null || fail "make_media.py failed on a renamed contestant"
! cmp -s "$DEMO/P1.PCX" "$WORK/made/P1.PCX" && cmp -s "$DEMO/P2.PCX" "$WORK/made/P2.PCX" ||
    fail "the cards do not follow the names of QUIZBELL.INI"
for sound in buzz correct incorrect warn; do
    size=$(wc -c <"$DEMO/sounds/$sound.wav")
    [ "$size" -lt 16384 ] || fail "sounds/$sound.wav is $size bytes: more than a few KB"
done

cd "$WORK/demo" || exit 1
"$SCRIPTED" --questions questions.txt tour.script tour.log >out.txt 2>err.txt || fail "the tour ended with $?: $(cat err.txt)"
[ "$(tail -n 1 tour.log)" = "3160 exit 0" ] || fail "the tour did not run to its end: $(tail -n 3 tour.log)"
[ "$(ls s[0-9][0-9]_*.png | wc -l)" -eq 17 ] || fail "the tour did not snap its 17 screens"

# What the room sees: the show's screens, as text. The host's keys are on the host view only.
for shot in s[0-9][0-9]_*.txt; do
    case $shot in *.host.txt) continue ;; esac
    if grep -n -i -E 'host:|escape|space:|any key|mouse|press [A-Z+-] |enter' "$shot"; then
        fail "$shot tells the host what to press"
    fi
done

grep -q 'Q  Which planet is known as the Red Planet?' s09_unlocked.host.txt &&
    grep -q 'A  Mars' s09_unlocked.host.txt || fail "the host view shows no notes for question 1: $(cat s09_unlocked.host.txt)"

# The photo: stored sideways, shown upright (portrait, as -auto-orient turns it) and whole.
[ "$(identify -format '%w %h %[orientation]' CAFE.JPG)" = "640 480 RightTop" ] ||
    fail "CAFE.JPG is not stored sideways with Orientation 6: $(identify -format '%w %h %[orientation]' CAFE.JPG)"
convert s03_advphoto.png -trim +repage shown.png || fail "cannot read the photo's snapshot"
size=$(identify -format '%wx%h' shown.png)
width=${size%x*}
height=${size#*x}
[ "$width" -lt "$height" ] || fail "the photo is shown $size: not upright"
convert CAFE.JPG -auto-orient -resize "$size!" upright.png
error=$(compare -metric RMSE shown.png upright.png null: 2>&1 | sed 's/.*(\(.*\))/\1/')
awk -v e="$error" 'BEGIN { exit !(e < 0.02) }' || fail "the photo on the screen is not CAFE.JPG upright (RMSE $error)"
echo "demo test passed"
exit 0
