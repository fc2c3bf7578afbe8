#!/bin/sh
# One kernel rig test on the host: makes the guest once (prepare.sh), the case's media in a folder
# of the build tree (the guest sees the host's files read-only, but not the host's /tmp, which is
# a tmpfs of its own there), and boots the guest once with the case.
#   run_case.sh GUEST_DIR CASE QUIZBELL KERNEL_PAD DESKTOP_PROBE
# Exits 77 (skipped) where QEMU cannot run at all.
set -u
here=$(cd "$(dirname "$0")" && pwd)
guest=$1
case_path=$2
"$here/prepare.sh" "$guest" || exit $?
guest=$(cd "$guest" && pwd)
for tool in convert; do
    command -v "$tool" >/dev/null 2>&1 || { echo "kernel rig skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d "$(dirname "$guest")/work.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$5" bin "$work/OPEN.BIN" 20 && "$5" bin "$work/P1.BIN" 40 && "$5" bin "$work/P2.BIN" 50 &&
    "$5" bin "$work/P3.BIN" 60 && "$5" bin "$work/P4.BIN" 30 || { echo "FAIL: cannot make the media files"; exit 1; }
# 640 x 480 of noise in 256 colours: slow to decode and draw.
convert -size 640x480 xc: +noise Random -colors 256 "$work/BIG.GIF" || { echo "FAIL: cannot make the large picture"; exit 1; }
chmod -R a+rX "$work"
"$here/boot.sh" "$guest" "$case_path" "work=$work" "quizbell=$3" "pad=$4" "lib=$here/cases/guest_lib.sh"
