# The real program against kernel devices that are no races: a flood while it is stopped, one
# while it runs (the other pad's presses still on time), pads
# plugged in while a question is open, the handset set through uhid (hid-sony), and a user who
# may not open the pads until their nodes are opened up.
. "$QB_LIB"
start_x
SHOW='CHECKPORT = YES'
quiz_lines() {
    make_quiz "$1" "${2:-$SHOW}" 'MOUSE = NO' 'LEARN = NO' 'GAME = UNLOCKED' 'SCOREBOARD = NO' \
        'PLAYER 1 = P1.BIN' 'PLAYER 2 = P2.BIN' 'PLAYER 3 = P3.BIN' 'PLAYER 4 = P4.BIN' 'UNLOCKED = OPEN.BIN'
}
# helper_case NAME HELPER_ARGS...: the helper's part against one show ("@" in the arguments is
# the case's folder).
helper_case() {
    dir=/tmp/$1
    shift
    quiz_lines "$dir"
    args=$(echo "$*" | sed "s|@|$dir|g")
    # shellcheck disable=SC2086
    start_pad "$dir/ready" $args || return 1
    start_show "$dir"
    echo "$QB_PID" >"$dir/pid"
    wait "$PAD_PID"
    pad_status=$?
    end_show
    [ $pad_status -eq 0 ] || { grep -v '^quizbell-trace' "$dir/err" | tail -n 20; return 1; }
}

check flood_while_stopped helper_case flood flood @/record.jsonl @/pid @/ready
check flood_while_running helper_case stream stream @/record.jsonl @/ready
check hotplug_while_open helper_case hotplug hotplug @/record.jsonl @/ready
check buzz_set_through_uhid helper_case buzzset buzzset @/record.jsonl @/ready

# A keyboard-type buzzer set named with --keyboard-buzzers: its key 2 buzzes in by the kernel's
# stamp, and no other reader of the keyboard (as the desktop would be) sees its keys until the
# program has ended. Xvfb reads no kernel device, so the helper's own reader stands for the
# desktop's: what it never sees never types into score entry.
keyboard_set() {
    dir=/tmp/keyset
    quiz_lines "$dir"
    rm -f "$dir/ended" "$dir/ready.buzzed"
    start_pad "$dir/ready" keyset "$dir/record.jsonl" "$dir/ended" "$dir/ready" || return 1
    start_show "$dir" "" --keyboard-buzzers "QB Buzz Keys"
    tries=0
    until [ -s "$dir/ready.buzzed" ] || ! kill -0 "$PAD_PID" 2>/dev/null || [ $tries -gt 300 ]; do
        tries=$((tries + 1))
        sleep 0.1
    done
    grep '"source":"keyboard-set"' "$dir/record.jsonl"
    end_show
    touch "$dir/ended"
    wait "$PAD_PID"
    pad_status=$?
    [ $pad_status -eq 0 ] || { grep -v '^quizbell-trace' "$dir/err" | tail -n 20; return 1; }
}
check keyboard_set keyboard_set

# The handset set's lights as the program sets them: handset 2 alone lit while contestant 2 is
# in, all dark once the program has ended. A user who may not write them (its event node opened up
# to everyone, the LEDs left root's) is told so in one line, and the show goes on.
buzz_lights() {
    dir=/tmp/buzzlights$1
    quiz_lines "$dir"
    rm -f "$dir/ended" "$dir/ready.buzzed"
    start_pad "$dir/ready" buzzlights "$dir/record.jsonl" "$dir/ended" "$dir/ready" $2 || return 1
    if [ -n "$2" ]; then
        chmod 0666 $(cat "$dir/ready")
        start_show "$dir" 65534
    else
        start_show "$dir"
    fi
    tries=0
    until [ -s "$dir/ready.buzzed" ] || ! kill -0 "$PAD_PID" 2>/dev/null || [ $tries -gt 300 ]; do
        tries=$((tries + 1))
        sleep 0.1
    done
    end_show
    touch "$dir/ended"
    wait "$PAD_PID"
    pad_status=$?
    [ $pad_status -eq 0 ] || { grep -v '^quizbell-trace' "$dir/err" | tail -n 20; return 1; }
    told=$(grep -c "lights cannot be set" "$dir/err")
    grep "lights cannot be set" "$dir/err"
    if [ -n "$2" ] && [ "$told" -ne 1 ]; then echo "told $told times that the lights cannot be set"; return 1; fi
    if [ -z "$2" ] && [ "$told" -ne 0 ]; then echo "told that the lights cannot be set"; return 1; fi
    return 0
}
check buzz_lights buzz_lights "" ""
check buzz_lights_denied buzz_lights _denied denied

# A user who may not open the pads (no udev daemon: devtmpfs leaves them root's, 0600) is shown
# no buzzer; once the nodes are opened up, the program takes them as they are (IN_ATTRIB).
unreadable_then_opened() {
    dir=/tmp/opened
    quiz_lines "$dir" 'CHECKPORT = NO'
    start_pad "$dir/ready" hold 2 12 "$dir/ready" || return 1
    start_show "$dir" 65534
    sleep 2
    if grep -q '"event":"device".*"source":"evdev"' "$dir/record.jsonl"; then
        echo "a node the user may not open was read"; end_show; kill "$PAD_PID"; return 1
    fi
    chmod 0666 $(cat "$dir/ready")
    tries=0
    until [ "$(grep -c '"event":"device".*"source":"evdev"' "$dir/record.jsonl")" -ge 2 ]; do
        tries=$((tries + 1))
        [ $tries -gt 100 ] && { echo "the opened-up nodes were not taken"; cat "$dir/err" | grep -v '^quizbell-trace' | tail; end_show; kill "$PAD_PID"; return 1; }
        sleep 0.1
    done
    grep '"event":"device"' "$dir/record.jsonl"
    end_show
    kill "$PAD_PID"
    wait "$PAD_PID"
    return 0
}
check unreadable_then_opened unreadable_then_opened

# With udev's daemon and a rule that opens the pads to everyone, the user who may not open them
# otherwise is given them at the start, through udev.
allowed_by_udev_rule() {
    dir=/tmp/udev_rule
    quiz_lines "$dir"
    export SYSTEMD_IGNORE_CHROOT=1  # udevadm and udevd refuse to act in a chroot unless told
    mkdir -p /run/udev/rules.d
    echo 'SUBSYSTEM=="input", KERNEL=="event*", ATTRS{name}=="QB Test Pad *", MODE="0666"' \
        >/run/udev/rules.d/70-qb-test-pads.rules
    /lib/systemd/systemd-udevd --daemon || return 1
    start_pad "$dir/ready" hold 2 12 "$dir/ready" || return 1
    udevadm settle -t 20
    ls -l $(cat "$dir/ready")
    start_show "$dir" 65534
    tries=0
    until [ "$(grep -c '"event":"device".*"source":"evdev"' "$dir/record.jsonl" 2>/dev/null)" -ge 2 ]; do
        tries=$((tries + 1))
        [ $tries -gt 100 ] && { echo "the pads were not read"; grep -v '^quizbell-trace' "$dir/err" | tail; break; }
        sleep 0.1
    done
    end_show
    kill "$PAD_PID"
    wait "$PAD_PID"
    udevadm control --exit
    rm -rf /run/udev  # its control socket would tell the program that udev still runs
    [ $tries -le 100 ]
}
check allowed_by_udev_rule allowed_by_udev_rule
exit $FAILED
