# Faults once found on a real kernel, each a case that failed before it was mended:
#   unreadable_without_udev  a pad the user may not open, no udev daemon: --check must name it
#                            and say why it cannot be read (it once said "Buzzers: none seen")
#   unreadable_with_udev     the same with systemd-udevd running: --check and the start must call
#                            it by its name, and say that its presses are lost rather than promise
#                            that SDL reads it when SDL cannot open it either
#   numbers_stay             pad 1 of 2 unplugged while a question is open: pad 2 stays buzzer 2;
#                            pad 1 plugged back into its port is buzzer 1 again, a new pad buzzer 3
. "$QB_LIB"
start_x
quiz() {
    make_quiz "$1" "${2:-CHECKPORT = YES}" 'MOUSE = NO' 'LEARN = NO' 'GAME = UNLOCKED' 'SCOREBOARD = NO' \
        'PLAYER 1 = P1.BIN' 'PLAYER 2 = P2.BIN' 'UNLOCKED = OPEN.BIN'
}

# check_as_nobody DIR: --check by a user who may not open the pads, its output in DIR/check.
check_as_nobody() {
    (cd "$1" && setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$1" SDL_AUDIODRIVER=dummy \
        "$QB_QUIZBELL" --check >"$1/check" 2>&1)
    cat "$1/check"
}

unreadable_named() {
    dir=$1
    check_as_nobody "$dir"
    listed=$(grep '(/dev/input/event[0-9]*):' "$dir/check")
    [ -n "$listed" ] || { echo "--check shows no buzzer that it cannot read"; return 1; }
    named=0
    echo "$listed" | grep -q 'QB Test Pad 1' || { echo "--check does not call the pad by its name"; named=1; }
    echo "$listed" | grep -q 'Permission denied' || { echo "--check does not say why it cannot read the pad"; named=1; }
    if grep -q 'SDL reads it instead' "$dir/check"; then
        echo "QuizBell says SDL reads the pad, but SDL cannot open it either"; named=1
    fi
    grep -q 'SDL cannot open it either: its presses are lost' "$dir/check" ||
        { echo "QuizBell does not say that the pad's presses are lost"; named=1; }
    return $named
}

unreadable_without_udev() {
    dir=/tmp/no_udev
    quiz "$dir"
    start_pad "$dir/ready" hold 1 12 "$dir/ready" || return 1
    unreadable_named "$dir"
    status=$?
    kill "$PAD_PID"; wait "$PAD_PID"
    return $status
}

unreadable_with_udev() {
    dir=/tmp/udev
    quiz "$dir"
    [ -x /lib/systemd/systemd-udevd ] || { echo "systemd-udevd is not installed"; return 1; }
    # udevadm and udevd refuse to act in a chroot unless told.
    export SYSTEMD_IGNORE_CHROOT=1
    /lib/systemd/systemd-udevd --daemon
    start_pad "$dir/ready" hold 1 12 "$dir/ready" || return 1
    udevadm trigger --subsystem-match=input --action=add
    udevadm settle -t 20
    chmod 0600 $(cat "$dir/ready")
    unreadable_named "$dir"
    status=$?
    kill "$PAD_PID"; wait "$PAD_PID"
    udevadm control --exit
    rm -rf /run/udev  # its control socket would tell the program that udev still runs
    return $status
}

numbers_stay() {
    dir=/tmp/renumber
    quiz "$dir"
    start_pad "$dir/ready" renumber "$dir/record.jsonl" "$dir/ready" || return 1
    start_show "$dir"
    wait "$PAD_PID"
    pad_status=$?
    end_show
    return $pad_status
}

check unreadable_without_udev unreadable_without_udev
check numbers_stay numbers_stay
check unreadable_with_udev unreadable_with_udev
exit $FAILED
