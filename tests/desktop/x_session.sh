# What the desktop tests share, sourced by each (after it sets TEST_NAME, the name its messages use):
#   need_tools TOOL...          ends the test as skipped (status 77) unless every tool is installed
#   start_session WIDTH HEIGHT  a scratch folder ($WORK) and a virtual X server of the test's own
#                               ($DISPLAY: the server picks a free number, as other tests may be
#                               starting theirs at the same time)
#   stop_program                ends the program $QB_PID: SIGTERM, up to 5 s to end, then SIGKILL
#   retry TRIES COMMAND...      runs the command a tenth of a second apart until it succeeds,
#                               giving up (status 1) after TRIES more tries
#   wait_for_colour NAME X Y W H COLOUR [TRIES]
#                               screenshots ($WORK/NAME.ppm, read by $PROBE) until a pixel of the
#                               rectangle is within 8 of the colour; 50 more tries unless told
#   await_exit STATUS WHEN      waits up to 10 s for $QB_PID to end, then calls the test's own fail
#                               unless it ended with STATUS; WHEN ("after Escape") is for the message
# When the test ends, the program is stopped before its X server, so it never outlives it, and the
# scratch folder goes. Under ASan, the program's leak check leaves out what the leak suppression
# file names (a leak inside libdbus, reached from SDL_Init).
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
export LSAN_OPTIONS="${LSAN_OPTIONS:-}:suppressions=$(absolute "$(dirname "$0")/../sanitizers/lsan_suppressions.txt")"
WORK=
XVFB_PID=
QB_PID=
shot=0

need_tools() {
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "$TEST_NAME skipped: $tool is not installed"
            exit 77
        fi
    done
}

stop_program() {
    [ -n "$QB_PID" ] || return 0
    kill "$QB_PID" 2>/dev/null
    tries=0
    while kill -0 "$QB_PID" 2>/dev/null && [ $tries -lt 50 ]; do tries=$((tries + 1)); sleep 0.1; done
    kill -9 "$QB_PID" 2>/dev/null
    QB_PID=
}

retry() {
    retry_limit=$1
    retry_tries=0
    shift
    until "$@"; do
        retry_tries=$((retry_tries + 1))
        [ $retry_tries -gt "$retry_limit" ] && return 1
        sleep 0.1
    done
    return 0
}

screen_has_colour() {
    shot=$((shot + 1))
    import -window root -depth 8 "$WORK/$1.ppm" 2>/dev/null && "$PROBE" find "$WORK/$1.ppm" "$2" "$3" "$4" "$5" "$6" 8
}
wait_for_colour() { retry "${7:-50}" screen_has_colour "$1" "$2" "$3" "$4" "$5" "$6"; }

program_ended() { ! kill -0 "$QB_PID" 2>/dev/null; }
await_exit() {
    retry 100 program_ended || fail "the program did not end $2"
    wait "$QB_PID"
    exit_status=$?
    QB_PID=
    [ $exit_status -eq "$1" ] || fail "exit status $exit_status $2, not $1"
}

end_session() {
    stop_program
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    [ -n "$WORK" ] && rm -rf "$WORK"
}

start_session() {
    WORK=$(mktemp -d)
    trap end_session EXIT
    Xvfb -displayfd 3 -screen 0 "$1x$2x24" -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    tries=0
    until [ -s "$WORK/display" ] && DISPLAY=":$(cat "$WORK/display")" xdotool getdisplaygeometry >/dev/null 2>&1; do
        tries=$((tries + 1))
        if [ $tries -gt 50 ]; then
            echo "FAIL: Xvfb did not start"; cat "$WORK/xvfb.log"
            exit 1
        fi
        sleep 0.1
    done
    DISPLAY=":$(cat "$WORK/display")"
    export DISPLAY
}
