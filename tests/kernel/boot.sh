#!/bin/sh
# Boots the kernel rig's guest (made by prepare.sh in GUEST_DIR) once and runs CASE in it (a
# script, run by /bin/sh inside the guest with the host's root as its own), NAME=VALUE pairs
# reaching it as $QB_NAME. The guest's serial console goes to a file, printed when the boot ends;
# the case's status is its last line.
#   boot.sh [--accel kvm|tcg] [--timeout SECONDS] GUEST_DIR CASE [NAME=VALUE ...]
# Exits with the case's status; 1 when the guest ends without one (a panic, a hang: killed after
# the timeout, 240 s unless told). The serial console and not a shared folder carries the result:
# it needs no driver in the guest, and a kernel that panics says why in the same file.
set -u
accel=
timeout=240
while :; do
    case "${1:-}" in
        --accel) accel=$2; shift 2 ;;
        --timeout) timeout=$2; shift 2 ;;
        *) break ;;
    esac
done
guest=$1
case_path=$2
shift 2
[ -n "$accel" ] || accel=$(cat "$guest/accel")

append="console=ttyS0 quiet loglevel=3 panic=-1 rdinit=/init"
[ -n "$case_path" ] && append="$append qb.case=$case_path"
for pair in "$@"; do append="$append qb.$pair"; done

case "$accel" in
    kvm) cpu="-enable-kvm -cpu host" ;;
    *) cpu="-accel tcg,thread=multi -cpu max" ;;
esac
log=$(mktemp)
trap 'rm -f "$log" "$log.reached"; [ -n "${watch:-}" ] && kill "$watch" 2>/dev/null' EXIT
start=$(date +%s.%N)
# When the guest reached the case, as the host's clock saw it.
(until grep -q '^qb-rig: case' "$log" 2>/dev/null; do sleep 0.05; done; date +%s.%N >"$log.reached") &
watch=$!
# shellcheck disable=SC2086
timeout -k 5 "$timeout" qemu-system-x86_64 $cpu -smp "${QB_RIG_CPUS:-2}" -m 1024 \
    -nodefaults -display none -no-reboot -serial "file:$log" \
    -kernel "$guest/vmlinuz" -initrd "$guest/initramfs.cpio.gz" -append "$append" \
    -fsdev local,id=root,path=/,security_model=none,readonly=on,multidevs=remap \
    -device virtio-9p-pci,fsdev=root,mount_tag=root
qemu_status=$?
end=$(date +%s.%N)
tr -d '\r' <"$log"
[ -s "$log.reached" ] &&
    echo "qb-rig: the case started $(awk "BEGIN { printf \"%.1f\", $(cat "$log.reached") - $start }") s after QEMU did"
echo "qb-rig: boot took $(awk "BEGIN { printf \"%.1f\", $end - $start }") s (qemu status $qemu_status, $accel)"
status=$(tr -d '\r' <"$log" | sed -n 's/^qb-rig: status \([0-9]*\)$/\1/p' | tail -n 1)
[ -n "$status" ] || { echo "qb-rig: the guest ended without a status"; exit 1; }
exit "$status"
