#!/bin/sh
# Makes what the kernel rig boots, once per build tree, in GUEST_DIR:
#   vmlinuz          Debian's stock kernel, from its package (apt-get download and dpkg -x: the
#                    host's own kernel and packages are never touched)
#   initramfs.cpio.gz  busybox-static, the init, and the modules the guest needs with the ones
#                    they depend on (modules.dep of the unpacked package)
#   accel            kvm when a test boot under KVM reached the init, tcg otherwise
#   prepare.sh GUEST_DIR
# Exits 77 when QEMU or busybox-static is missing, 1 when a step fails. Safe to run by several
# tests at once: the work is done under a lock, and a finished folder is taken as it is.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
guest=$1
mkdir -p "$guest"
guest=$(cd "$guest" && pwd)

for tool in qemu-system-x86_64 apt-get dpkg gzip flock; do
    command -v "$tool" >/dev/null 2>&1 || { echo "kernel rig skipped: $tool is not installed"; exit 77; }
done
[ -x /bin/busybox ] || { echo "kernel rig skipped: busybox-static is not installed"; exit 77; }

exec 9>"$guest/.lock"
flock 9
# Made again when this script or the init changed since.
made_from=$(cat "$here/prepare.sh" "$here/guest_init.sh" | cksum)
[ -s "$guest/accel" ] && [ "$(cat "$guest/made_from" 2>/dev/null)" = "$made_from" ] && exit 0
rm -f "$guest/accel"

# The modules the guest loads (init, and the cases); modprobe pulls in what they need.
modules="virtio_pci 9pnet_virtio 9p evdev uinput uhid hid-generic hid-sony"

cd "$guest"
rm -rf package root
package=$(apt-cache depends linux-image-amd64 2>/dev/null | awk '/Depends: linux-image-[0-9]/ { print $2; exit }')
[ -n "$package" ] || { echo "kernel rig: apt-cache names no kernel package for linux-image-amd64"; exit 1; }
mkdir package
(cd package && apt-get download -q "$package" >/dev/null 2>&1) || {
    echo "kernel rig: apt-get download $package failed"; exit 1; }
dpkg -x package/*.deb package/unpacked
release=$(ls package/unpacked/lib/modules)
cp "package/unpacked/boot/vmlinuz-$release" vmlinuz

# The package ships no modules.dep (depmod makes it when the package is installed).
busybox depmod -b package/unpacked "$release"
moddir=package/unpacked/lib/modules/$release
mkdir -p root/bin "root/lib/modules/$release"
cp /bin/busybox root/bin/busybox
cp "$here/guest_init.sh" root/init
chmod 755 root/init
needed=""
for module in $modules; do
    line=$(grep -E "/$module\.ko:" "$moddir/modules.dep") || { echo "kernel rig: no module $module"; exit 1; }
    needed="$needed ${line%%:*} ${line#*:}"
done
: >"root/lib/modules/$release/modules.dep"
for file in $(echo "$needed" | tr ' ' '\n' | sort -u); do
    mkdir -p "root/lib/modules/$release/$(dirname "$file")"
    cp "$moddir/$file" "root/lib/modules/$release/$file"
    grep -E "^$file:" "$moddir/modules.dep" >>"root/lib/modules/$release/modules.dep"
done
echo "$modules" >root/modules
(cd root && find . | busybox cpio -o -H newc 2>/dev/null) | gzip -1 >initramfs.cpio.gz
rm -rf package root

# KVM only when a stock kernel really boots under it here: an empty run, a short wait.
accel=tcg
if [ -r /dev/kvm ] && [ -w /dev/kvm ] &&
    "$here/boot.sh" --accel kvm --timeout 10 "$guest" "" >/dev/null 2>&1; then
    accel=kvm
fi
echo "$made_from" >made_from
echo "$accel" >accel
