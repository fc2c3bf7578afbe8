#!/bin/sh
# Nothing lost when the show stops: the real program on a virtual X server with three FIFO buzzers
# (QUIZBELL_INPUT_DIR). Three contestants claim buzzers and play three questions; the program is
# killed with SIGKILL in the middle of the fourth. Started again with --resume on its record, it
# must skip registration, number the next question 5, show the same scoreboard (every name and
# score), give each buzzer to the same contestant, and order a tie of all three by the counts the
# SLOWEST rule uses (Bob opened the order once, Cy twice, Ada four times: Bob, Cy, Ada). Killed
# again, the resumed run's own record (in the default folder) resumes in turn with --resume last,
# which passes over a newer record of another quiz folder and an older one of this folder that
# was written to later.
#   resume_test.sh QUIZBELL DESKTOP_PROBE
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing.
set -u
TEST_NAME="resume test"
. "$(dirname "$0")/x_session.sh"
QUIZBELL=$(absolute "$1")
PROBE=$(absolute "$2")

need_tools Xvfb xdotool import

fail() {
    echo "FAIL: $*"
    echo "--- program output"; cat "$WORK/err" 2>/dev/null | tail -20
    for record in "$WORK"/*.jsonl; do [ -f "$record" ] && { echo "--- $record"; tail -30 "$record"; }; done
    exit 1
}

WIDTH=1024
HEIGHT=768
start_session "$WIDTH" "$HEIGHT"

cd "$WORK" || exit 1
mkdir input
mkfifo input/event0 input/event1 input/event2
printf '%s\r\n' 'CHECKPORT = YES' 'MOUSE = NO' 'LEARN = YES' 'GAME = UNLOCKED' 'SCOREBOARD = YES' \
    'TIEBREAKER = SLOWEST' 'NAME 1 = "Ada"' 'NAME 2 = "Bob"' 'NAME 3 = "Cy"' \
    'PLAYER 1 = P1.BIN' 'PLAYER 2 = P2.BIN' 'PLAYER 3 = P3.BIN' 'UNLOCKED = OPEN.BIN' >QUIZBELL.INI
# Text screens of blanks, one background colour each: attribute 0x20 green, 0x40 red, 0x50
# magenta, 0x60 brown.
"$PROBE" bin OPEN.BIN 20 && "$PROBE" bin P1.BIN 40 && "$PROBE" bin P2.BIN 50 && "$PROBE" bin P3.BIN 60 ||
    fail "cannot make the media files"
OPEN=00AA00
ADA=AA0000
BOB=AA00AA
CY=AA5500
BORDER_BLUE=0000AA
CENTRE="$((WIDTH / 2 - 2)) $((HEIGHT / 2 - 2)) 4 4"

# start ARGS...: the program on the FIFO buzzers; the buzzers' write ends as descriptors 3, 4, 5
# (event0, event1, event2) once the program has them open.
start() {
    QUIZBELL_INPUT_DIR="$WORK/input" SDL_AUDIODRIVER=dummy \
        "$QUIZBELL" "$@" >"$WORK/out" 2>"$WORK/err" &
    QB_PID=$!
    WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --name QuizBell | head -n 1)
    [ -n "$WINDOW" ] || fail "no window appeared"
    xdotool windowfocus "$WINDOW" 2>/dev/null
    exec 3>input/event0 4>input/event1 5>input/event2
}

# crash: SIGKILL, as a power cut or a hung desktop would end it.
crash() {
    kill -9 "$QB_PID"
    wait "$QB_PID" 2>/dev/null
    QB_PID=
    exec 3>&- 4>&- 5>&-
}


# wait_lines RECORD PATTERN COUNT: until the record holds COUNT lines matching PATTERN.
has_lines() { [ "$(grep -c -- "$2" "$1" 2>/dev/null)" -ge "$3" ]; }
wait_lines() { retry 100 has_lines "$1" "$2" "$3"; }

# buzz FDS COLOUR WHO: the buzzers of FDS pressed at one stamp and let go; WHO's picture follows.
buzz() {
    "$PROBE" press "$1" down || fail "cannot press buzzer $1"
    wait_for_colour "buzz$shot" $CENTRE "$2" || fail "$3's picture did not follow buzzer(s) $1"
    "$PROBE" press "$1" up
}

# board NAME: the scoreboard up and drawn (two screenshots alike), kept as NAME.ppm.
board() {
    wait_for_colour "$1" 2 2 4 4 $BORDER_BLUE || fail "no scoreboard ($1)"
    sleep 0.3
    import -window root -depth 8 "$WORK/$1.ppm" && sleep 0.2 && import -window root -depth 8 "$WORK/$1.again.ppm" &&
        cmp -s "$WORK/$1.ppm" "$WORK/$1.again.ppm" || fail "the scoreboard ($1) was still changing"
}

screen_is() { import -window root -depth 8 "$WORK/$1.ppm" && cmp -s "$WORK/$1.ppm" "$WORK/$2.ppm"; }
# same_board NAME EXPECTED: screenshots until NAME matches the board EXPECTED.ppm (2 s at most).
same_board() {
    wait_for_colour "$1" 2 2 4 4 $BORDER_BLUE || fail "no scoreboard ($1)"
    retry 20 screen_is "$1" "$2" || fail "the scoreboard $1 is not the scoreboard $2"
}

# ---- The first run: registration, three questions, killed in the fourth.
start --record "$WORK/first.jsonl"
# Ada claims event2, Bob event0, Cy event1.
for claim in "5 $ADA Ada" "3 $BOB Bob" "4 $CY Cy"; do
    set -- $claim
    wait_for_colour "claim$1" $CENTRE "$2" || fail "$3's registration screen did not appear"
    owners=$(grep -c '"event":"owner"' first.jsonl 2>/dev/null)
    "$PROBE" press "$1" down && sleep 0.1 && "$PROBE" press "$1" up
    wait_lines first.jsonl '"event":"owner"' $((owners + 1)) || fail "$3's buzzer was not taken"
done
wait_lines first.jsonl '"event":"question","t_us":[0-9]*,"number":1}' 1 || fail "question 1 did not open"
wait_for_colour open1 $CENTRE $OPEN || fail "question 1's screen did not appear"
buzz 5 $ADA Ada                                   # Q1: Ada right, 100
xdotool key c 1 0 0 Return
wait_lines first.jsonl '"number":2}' 1 || fail "question 2 did not open"
wait_for_colour open2 $CENTRE $OPEN || fail "question 2's screen did not appear"
buzz 4 $CY Cy                                     # Q2: Cy wrong, 50 off; Bob right, 120
xdotool key w 5 0 Return
wait_lines first.jsonl '"score".*"amount":-50' 1 || fail "Cy's points were not taken"
buzz 3 $BOB Bob
xdotool key c 1 2 0 Return
wait_lines first.jsonl '"number":3}' 1 || fail "question 3 did not open"
wait_for_colour open3 $CENTRE $OPEN || fail "question 3's screen did not appear"
buzz 5 $ADA Ada                                   # Q3: Ada right, +100 and the board
xdotool key c plus 1 0 0 Return
board before
xdotool key Return
wait_lines first.jsonl '"number":4}' 1 || fail "question 4 did not open"
wait_for_colour open4 $CENTRE $OPEN || fail "question 4's screen did not appear"
buzz 5 $ADA Ada                                   # Q4: Ada buzzes in, and the show dies
# The terminal was told where the record goes when the show began.
grep -qx "quizbell: writing the press record to $WORK/first.jsonl" err ||
    fail "the record's path was not said at the start"
crash

# ---- The second run, from the first one's record, writing its own in the default folder.
# No record of this folder is there yet: --resume last says so before the banner.
export XDG_STATE_HOME="$WORK/state"
RECORDS="$XDG_STATE_HOME/quizbell/records"
"$QUIZBELL" --resume last >"$WORK/none.out" 2>"$WORK/none.err"
status=$?
[ "$status" -eq 2 ] && [ ! -s "$WORK/none.out" ] &&
    grep -q "^quizbell: cannot resume: no press record of the quiz folder $(pwd -P) in $RECORDS" "$WORK/none.err" ||
    fail "--resume last without a record did not end with status 2 and its message (status $status)"
start --resume "$WORK/first.jsonl"
grep -q 'resuming from '"$WORK"'/first.jsonl' err || fail "no word of resuming on stderr"
wait_for_colour open5 $CENTRE $OPEN || fail "the resumed show did not go straight to a question"
SECOND=$(ls "$RECORDS"/*.jsonl)
ln -s "$SECOND" second.jsonl
head -n 1 second.jsonl | grep -q '^{"event":"quiz","t_us":[0-9]*,"contestants":\[{"contestant":1,"name":"Ada"},{"contestant":2,"name":"Bob"},{"contestant":3,"name":"Cy"}\],"folder":"'"$(pwd -P)"'","started_us":[0-9]*}$' ||
    fail "the record does not start with its quiz and its folder"
grep -q '"event":"question","t_us":[0-9]*,"number":5}' second.jsonl || fail "the next question is not number 5"
# Owners and counts as the first record's owner lines place them: each contestant's line, and
# first buzzes Ada 4, Bob 1, Cy 2.
awk '
    FNR == NR && /"event":"owner"/ { match($0, /"line":[0-9]/); l = substr($0, RSTART + 7, 1)
                                     match($0, /"contestant":[0-9]/); line[substr($0, RSTART + 13, 1)] = l }
    FNR != NR && /"event":"resumed"/ {
        count[1] = 4; count[2] = 1; count[3] = 2
        for (c = 1; c <= 3; c++) { owners[line[c]] = c; firsts[line[c]] = count[c] }
        want = "\"owners\":[" (owners[1] + 0) "," (owners[2] + 0) "," (owners[3] + 0) "," (owners[4] + 0) "]," \
               "\"scores\":[200,120,-50,0],\"first_buzzes\":[" (firsts[1] + 0) "," (firsts[2] + 0) "," \
               (firsts[3] + 0) "," (firsts[4] + 0) "]"
        if (index($0, want) == 0) { print "want " want " in " $0; exit 1 }
        found = 1 }
    END { exit !found }' first.jsonl second.jsonl || fail "the resumed state is not the first run's"
grep -q '"event":"buzz".*"contestant":null' second.jsonl && fail "registration ran again"
buzz 3,4,5 $BOB "Bob (first of the tie)"          # Q5: all three at one stamp
wait_lines second.jsonl '"event":"buzz"' 3 || fail "the tie did not come in whole"
grep '"event":"buzz"' second.jsonl | awk '
    { match($0, /"contestant":[0-9]/); c = substr($0, RSTART + 13, 1); order = order c }
    END { exit !(order == "231") }' || fail "the tie was not ordered Bob, Cy, Ada"
xdotool key c plus 0 Return                       # Bob right, no points: the first board
same_board resumed before
xdotool key Return
wait_lines second.jsonl '"number":6}' 1 || fail "question 6 did not open"
wait_for_colour open6 $CENTRE $OPEN || fail "question 6's screen did not appear"
buzz 5 $ADA Ada                                   # Q6: Ada wrong, 5 off, the board
xdotool key w minus 5 Return
board second
xdotool key Return
buzz 4 $CY Cy                                     # Cy buzzes in, and the show dies again
crash

# ---- The third run, from the second one's record: the newest of this folder.
started=$(head -n 1 second.jsonl | sed 's/.*"started_us":\([0-9]*\)}$/\1/')
head -n 1 second.jsonl | sed "s|\"folder\":\"[^\"]*\"|\"folder\":\"/elsewhere\"|; s|\"started_us\":[0-9]*|\"started_us\":$((started + 60000000))|" \
    >"$RECORDS/2099-01-01_00-00-00.jsonl"
head -n 1 first.jsonl | sed "s|}\$|,\"folder\":\"$(pwd -P)\",\"started_us\":$((started - 60000000))}|" \
    >"$RECORDS/0000-older.jsonl"
touch -d '+1 hour' "$RECORDS/0000-older.jsonl"
start --resume last --record "$WORK/third.jsonl"
grep -q "resuming from $SECOND" err || fail "--resume last did not take the second run's record"
wait_for_colour open7 $CENTRE $OPEN || fail "the show resumed again did not go straight to a question"
grep -q '"event":"question","t_us":[0-9]*,"number":7}' third.jsonl || fail "the next question is not number 7"
buzz 3 $BOB Bob
xdotool key c plus 0 Return
same_board third second
xdotool key Return Escape
await_exit 0 "after Escape"
# ... and again when it ended, for the next resume.
grep -qx "quizbell: the press record of this show is $WORK/third.jsonl (--resume goes on from it)" err ||
    fail "the record's path was not said at the end"
echo "resume test passed"
exit 0
