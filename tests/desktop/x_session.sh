# What the desktop tests share, sourced by each (after it sets TEST_NAME, the name its messages use):
#   need_tools TOOL...          ends the test as skipped (status 77) unless every tool is installed
#   start_session WIDTH HEIGHT  a scratch folder ($WORK) and a virtual X server of the test's own
#                               ($DISPLAY: the server picks a free number, as other tests may be
#                               starting theirs at the same time)
#   stop_program                ends the program $QB_PID: SIGTERM, up to 5 s to end, then SIGKILL
# When the test ends, the program is stopped before its X server, so it never outlives it, and the
# scratch folder goes. $SUPPRESSIONS is the leak suppression file for runs under ASan.
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
SUPPRESSIONS=$(absolute "$(dirname "$0")/../sanitizers/lsan_suppressions.txt")
WORK=
XVFB_PID=
QB_PID=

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
