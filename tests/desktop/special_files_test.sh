#!/bin/sh
# The real program on a virtual X server, ended while it shows media:
#   - each media type put in place by a FIFO, a character device (a link to /dev/zero), a socket,
#     a directory or a dangling link after start-up accepted it: the slide show goes past them
#     all to the next real slide, and SIGTERM then ends the program within 1 s;
#   - a 10 MB text file of screen clears, ended while it is drawn by SIGTERM and by Ctrl+C in
#     the window, within 1 s each;
#   - a press record that is no regular file (a FIFO nobody reads, /dev/full): refused at the
#     start with status 1 and a message, never a show a full pipe can hold up.
#   special_files_test.sh QUIZBELL DESKTOP_PROBE
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing.
set -u
TEST_NAME="special files test"
. "$(dirname "$0")/x_session.sh"
QUIZBELL=$(absolute "$1")
PROBE=$(absolute "$2")

need_tools Xvfb xdotool import

# Each case ends the program at once: what is checked is how soon it ended by itself.
stop_program() {
    [ -n "$QB_PID" ] || return 0
    kill -9 "$QB_PID" 2>/dev/null
    wait "$QB_PID" 2>/dev/null
    QB_PID=
}
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
    stop_program
}

start_session 800 600
export XDG_STATE_HOME="$WORK/state"  # the runs' press records go here, not to the home folder

MARK_COLOUR=00AA00  # attribute 0x20: green blanks
END_COLOUR=AA0000   # attribute 0x40: red blanks
now_ms() { echo $(($(date +%s%N) / 1000000)); }

CENTRE="396 296 8 8"

# start CASE MEDIA...: a game directory whose advertisements are MARK.BIN, the media and END.BIN;
# starts the program there and waits for the first slide.
start() {
    case_dir="$WORK/$1"
    shift
    mkdir -p "$case_dir" && cd "$case_dir" || return 1
    "$PROBE" bin MARK.BIN 20 && "$PROBE" bin END.BIN 40 || return 1
    printf '%s\r\n' 'CHECKPORT = NO' 'MOUSE = NO' 'LEARN = NO' "ADVERTISEMENTS = MARK.BIN $* END.BIN" \
        'PLAYER 1 = END.BIN' >QUIZBELL.INI
    SDL_AUDIODRIVER=dummy "$QUIZBELL" >out 2>err &
    QB_PID=$!
    WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --name QuizBell | head -n 1)
    [ -n "$WINDOW" ] && xdotool windowfocus "$WINDOW" 2>/dev/null
    wait_for_colour "$(basename "$case_dir")-mark" $CENTRE $MARK_COLOUR 100
}

# ends_within_a_second CASE HOW STATUS: after the stop was sent (HOW), the program must be gone
# within 1 s with the exit status of its exit routines.
ends_within_a_second() {
    sent=$(now_ms)
    while kill -0 "$QB_PID" 2>/dev/null && [ $(($(now_ms) - sent)) -lt 5000 ]; do sleep 0.01; done
    took=$(($(now_ms) - sent))
    if kill -0 "$QB_PID" 2>/dev/null; then
        fail "$1: still running 5 s after $2"
        return
    fi
    wait "$QB_PID"
    status=$?
    QB_PID=
    echo "$1: ended $took ms after $2, status $status"
    [ "$took" -le 1000 ] || fail "$1: took $took ms to end after $2"
    [ "$status" -eq "$3" ] || fail "$1: exit status $status after $2, not $3"
}

MEDIA="SHOW.PCX SHOW.GIF SHOW.BIN SHOW.BSV SHOW.ANS SHOW.ASC"
for kind in fifo device socket directory dangling; do
    mkdir -p "$WORK/$kind"
    for name in $MEDIA; do printf 'x' >"$WORK/$kind/$name"; done
    start "$kind" $MEDIA || { fail "$kind: the first slide did not appear"; continue; }
    for name in $MEDIA; do
        rm -f "$name"
        case $kind in
            fifo) mkfifo "$name" ;;
            device) ln -s /dev/zero "$name" ;;
            socket) "$PROBE" socket "$name" ;;
            directory) mkdir "$name" ;;
            dangling) ln -s nowhere "$name" ;;
        esac
    done
    # One key a slide: through the six, to the last.
    xdotool key --delay 50 space space space space space space
    wait_for_colour "$kind-end" $CENTRE $END_COLOUR 100 || { fail "$kind: the show did not get past the $kind files"; continue; }
    kill -TERM "$QB_PID"
    ends_within_a_second "$kind" SIGTERM 143
done

# A long draw: 10 MB of "ESC [ 2 J" takes seconds.
for how in SIGTERM ctrl+c; do
    case_name="long-ans-$how"
    mkdir -p "$WORK/$case_name"
    yes "$(printf '\033[2J')" | tr -d '\n' | head -c 10485760 >"$WORK/$case_name/LONG.ANS"
    start "$case_name" LONG.ANS || { fail "$case_name: the first slide did not appear"; continue; }
    xdotool key space
    sleep 0.5
    if [ "$how" = SIGTERM ]; then
        kill -TERM "$QB_PID"
        ends_within_a_second "$case_name" SIGTERM 143
    else
        xdotool key ctrl+c
        ends_within_a_second "$case_name" Ctrl+C 130
    fi
done

for record in fifo /dev/full; do
    case_dir="$WORK/record-$(basename "$record")"
    mkdir -p "$case_dir" && cd "$case_dir" || continue
    if [ "$record" = fifo ]; then
        mkfifo record.jsonl
        record="$case_dir/record.jsonl"
    fi
    "$PROBE" bin END.BIN 40 || continue
    printf '%s\r\n' 'CHECKPORT = NO' 'MOUSE = NO' 'LEARN = NO' 'PLAYER 1 = END.BIN' >QUIZBELL.INI
    SDL_AUDIODRIVER=dummy "$QUIZBELL" --record "$record" >out 2>err &
    QB_PID=$!
    sent=$(now_ms)
    while kill -0 "$QB_PID" 2>/dev/null && [ $(($(now_ms) - sent)) -lt 10000 ]; do sleep 0.01; done
    if kill -0 "$QB_PID" 2>/dev/null; then
        fail "record $record: still running 10 s after the start"
        continue
    fi
    wait "$QB_PID"
    status=$?
    QB_PID=
    echo "record $record: ended $(($(now_ms) - sent)) ms after the start, status $status"
    [ "$status" -eq 1 ] || fail "record $record: exit status $status, not 1"
    grep -q "^quizbell: cannot write the press record '$record': not a regular file" err ||
        fail "record $record: no word of the refusal: $(cat err)"
done

[ $failures -eq 0 ] || exit 1
echo "special files test passed"
exit 0
