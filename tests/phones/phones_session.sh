# What the phone tests share, sourced by each after tests/desktop/x_session.sh (start_phones_show
# wants QUIZBELL and PROBE set):
#   fail MESSAGE                says the test failed and why, with the end of the program's stderr
#   start_phones_show           in $WORK, a quiz of text screens with two players and the question
#                               open, and `quizbell --phones 127.0.0.1:PORT --record record.jsonl`
#                               on the first port it can listen on; sets QB_PID, PORT, URL (the
#                               joining URL the program printed) and WINDOW (the show's window)
#   listen_for_phones ARG...    `quizbell ARG... --phones 127.0.0.1:PORT` in the background on the
#                               first port it can listen on, its output in $WORK/out and
#                               $WORK/err; sets QB_PID, PORT and URL
fail() {
    echo "FAIL: $*"
    echo "--- program output"; tail -20 "$WORK/err" 2>/dev/null
    exit 1
}

# A port of the test's own: the first that the program can listen on.
listen_for_phones() {
    PORT=$((20000 + $$ % 20000))
    for try in 1 2 3 4 5 6 7 8 9 10; do
        "$QUIZBELL" "$@" --phones "127.0.0.1:$PORT" >"$WORK/out" 2>"$WORK/err" &
        QB_PID=$!
        retry 50 grep -q '^phones: \|^QuizBell' "$WORK/out" "$WORK/err"
        grep -q '^phones: ' "$WORK/out" && break
        wait "$QB_PID"
        QB_PID=
        grep -q "cannot listen for phones" "$WORK/err" || fail "the program did not start"
        PORT=$((PORT + 1))
    done
    URL=$(grep '^phones: ' "$WORK/out" | head -n 1 | cut -c9-)
}

start_phones_show() {
    cd "$WORK" || exit 1
    mkdir input
    "$PROBE" bin OPEN.BIN 20 && "$PROBE" bin P1.BIN 40 && "$PROBE" bin P2.BIN 50 || fail "cannot make the media files"
    printf '%s\r\n' 'CHECKPORT = NO' 'MOUSE = NO' 'LEARN = NO' 'GAME = UNLOCKED' 'SCOREBOARD = NO' \
        'PLAYER 1 = P1.BIN' 'PLAYER 2 = P2.BIN' 'UNLOCKED = OPEN.BIN' >QUIZBELL.INI

    QUIZBELL_INPUT_DIR="$WORK/input" SDL_AUDIODRIVER=dummy QUIZBELL_WINDOWED=1 \
        listen_for_phones --record "$WORK/record.jsonl"
    case "$URL" in
        "http://127.0.0.1:$PORT/?j="????????????) ;;
        *) fail "the phones line gives no joining URL: $URL" ;;
    esac
    [ "$(grep -c '^phones: ' "$WORK/out")" -eq 1 ] || fail "more than one phones line for one address"
    WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --name QuizBell | head -n 1)
    [ -n "$WINDOW" ] || fail "no window appeared"
}
