#!/bin/busybox sh
# The init of the kernel rig's guest. It loads the modules, mounts the host's root (shared read-only
# over 9p) with tmpfs over the places that must be writable, and runs the case named on the kernel
# command line (qb.case=PATH) inside it, with every qb.NAME=VALUE there in its environment as
# QB_NAME. Its output and a last line "qb-rig: status N" go to the serial console, which the host
# keeps in a file. With no case it reports status 0 at once (the boot test of prepare.sh).
/bin/busybox mkdir -p /proc /sys /dev /mnt /sbin /usr/bin /usr/sbin
/bin/busybox --install -s
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev

finish() {
    echo "qb-rig: status $1"
    sync
    poweroff -f
}

case_path=
for word in $(cat /proc/cmdline); do
    case "$word" in
        qb.case=*) case_path=${word#qb.case=} ;;
        qb.*=*) name=${word#qb.}; name=${name%%=*}; export "QB_$(echo "$name" | tr a-z A-Z)=${word#*=}" ;;
    esac
done
[ -n "$case_path" ] || finish 0

modprobe -a $(cat /modules) || finish 90
mount -t 9p -o trans=virtio,version=9p2000.L,ro,msize=262144,cache=loose root /mnt || finish 91
for dir in tmp run var/tmp var/lib/xkb root; do
    [ -d "/mnt/$dir" ] && { mount -t tmpfs -o mode=1777 tmpfs "/mnt/$dir" || finish 92; }
done
mount --move /dev /mnt/dev
mount -t devpts devpts /mnt/dev/pts 2>/dev/null
mount -t tmpfs -o mode=1777 tmpfs /mnt/dev/shm 2>/dev/null
mount --move /proc /mnt/proc
mount --move /sys /mnt/sys
echo "qb-rig: case $case_path at $(cut -d' ' -f1 /mnt/proc/uptime) s"
chroot /mnt /usr/bin/env HOME=/root PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin /bin/sh "$case_path"
finish $?
