# What the kernel rig's cases share, sourced inside the guest (the host's root read-only, tmpfs on
# /tmp, /run and /root, the case's media in $QB_WORK, the program in $QB_QUIZBELL, the device
# helper in $QB_PAD):
#   start_x                     a virtual X server on :1 ($DISPLAY)
#   make_quiz DIR LINE...       DIR with the media and a QUIZBELL.INI of these lines
#   start_pad READY ARGS...     kernel_pad ARGS in the background ($PAD_PID), until READY is there
#   start_show DIR [USER [ARG...]]  the real program on DIR's quiz ($QB_PID), its record in
#                               $DIR/record.jsonl and its trace in $DIR/err; as USER if given (not
#                               empty), with the ARGs on its command line
#   end_show                    Escape, then SIGTERM if it did not end; the program's status
#   check NAME COMMAND...       runs a check, prints "case NAME: ok" or "case NAME: FAILED"
#                               with the seconds it took, and counts the failures in $FAILED
# Every case ends with "exit $FAILED".
FAILED=0
QB_PID=
PAD_PID=

start_x() {
    Xvfb :1 -screen 0 1024x768x24 -nolisten tcp >/tmp/xvfb.log 2>&1 &
    DISPLAY=:1
    export DISPLAY
    tries=0
    until xdotool getdisplaygeometry >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ $tries -gt 300 ] && { echo "Xvfb did not start"; cat /tmp/xvfb.log; exit 1; }
        sleep 0.1
    done
}

make_quiz() {
    dir=$1
    shift
    mkdir -p "$dir"
    cp "$QB_WORK"/*.BIN "$QB_WORK"/*.GIF "$dir"/
    printf '%s\r\n' "$@" >"$dir/QUIZBELL.INI"
    chmod -R a+rwX "$dir"
}

start_pad() {
    ready=$1
    shift
    rm -f "$ready"
    "$QB_PAD" "$@" &
    PAD_PID=$!
    tries=0
    until [ -s "$ready" ]; do
        tries=$((tries + 1))
        kill -0 "$PAD_PID" 2>/dev/null && [ $tries -lt 300 ] || { echo "the device helper did not get ready"; return 1; }
        sleep 0.1
    done
    # devtmpfs makes the nodes at once; give them a moment to settle before the program looks.
    sleep 0.2
}

start_show() {
    (
        cd "$1" || exit 1
        user=${2:-}
        [ $# -ge 2 ] && shift 2 || shift 1
        if [ -n "$user" ]; then
            exec setpriv --reuid="$user" --regid="$user" --clear-groups env QUIZBELL_TRACE=1 SDL_AUDIODRIVER=dummy \
                QUIZBELL_WINDOWED=1 HOME="$PWD" "$QB_QUIZBELL" --record "$PWD/record.jsonl" "$@" 2>"$PWD/err" >"$PWD/out"
        fi
        QUIZBELL_TRACE=1 SDL_AUDIODRIVER=dummy QUIZBELL_WINDOWED=1 \
            exec "$QB_QUIZBELL" --record "$PWD/record.jsonl" "$@" 2>"$PWD/err" >"$PWD/out"
    ) &
    QB_PID=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --name QuizBell | head -n 1)
    [ -n "$window" ] && xdotool windowfocus "$window" 2>/dev/null
}

end_show() {
    xdotool key Escape 2>/dev/null
    tries=0
    while kill -0 "$QB_PID" 2>/dev/null && [ $tries -lt 100 ]; do tries=$((tries + 1)); sleep 0.1; done
    kill "$QB_PID" 2>/dev/null
    wait "$QB_PID"
    status=$?
    QB_PID=
    return $status
}

check() {
    name=$1
    shift
    started=$(cut -d' ' -f1 /proc/uptime)
    if "$@"; then
        verdict=ok
    else
        verdict=FAILED
        FAILED=$((FAILED + 1))
    fi
    echo "case $name: $verdict ($(awk "BEGIN { printf \"%.1f\", $(cut -d' ' -f1 /proc/uptime) - $started }") s)"
}
