# Races between uinput pads on the real program: three pads of 12 buttons, gaps of 0.1 to 10 ms
# in both orders, while it waits on the question's screen and while it draws a large picture;
# then one pad whose buttons 1-4 are the buzzers, two of them in one report (a tie).
. "$QB_LIB"
start_x
echo "guest: Xvfb up at $(cut -d' ' -f1 /proc/uptime) s"

# race NAME OPEN_MEDIA waiting|drawing PADS
race() {
    dir=/tmp/$1
    make_quiz "$dir" 'CHECKPORT = YES' 'MOUSE = NO' 'LEARN = NO' 'GAME = UNLOCKED' 'SCOREBOARD = NO' \
        'PLAYER 1 = P1.BIN' 'PLAYER 2 = P2.BIN' 'PLAYER 3 = P3.BIN' 'PLAYER 4 = P4.BIN' "UNLOCKED = $2"
    start_pad "$dir/ready" race "$dir/record.jsonl" "$dir/err" "$3" "$4" 12 "$dir/ready" || return 1
    start_show "$dir"
    wait "$PAD_PID"
    pad_status=$?
    end_show
    [ $pad_status -eq 0 ] || { grep -v '^quizbell-trace' "$dir/err" | tail -n 20; return 1; }
}

check races_waiting race waiting OPEN.BIN waiting 3
check races_drawing race drawing BIG.GIF drawing 3
check one_pad_ties race ties OPEN.BIN waiting 1
exit $FAILED
