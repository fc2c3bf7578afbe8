#!/usr/bin/env bash
# Builds the Debian package from a built tree, installs it with dpkg into a scratch root (the
# machine's own package database and files are left alone), and runs the installed program.
#   package_test.sh BUILD_DIR CPACK
# Exit 77 (skipped) where the Debian tools are missing.
set -euo pipefail
build=$1
cpack=$2
for tool in dpkg dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quizbell-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack -G DEB"; }
debs=("$work"/out/quizbell_*.deb)
[ -f "${debs[0]}" ] || fail "no package in $work/out"
deb=${debs[0]}

# What the package says it needs: the libraries the program links, and the font.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libsdl2-2.0-0 libsdl2-image-2.0-0 libevdev2 libudev1 zlib1g libc6 console-data; do
  grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed"
done

# dpkg -i into a scratch root with its own, empty database. The libraries and the font the
# package depends on are the machine's own, so its dependencies are not looked for there.
root=$work/root
admin=$work/admin
mkdir -p "$root" "$admin/info" "$admin/updates" "$admin/triggers"
: >"$admin/status"
: >"$admin/available"
dpkg --instdir="$root" --admindir="$admin" --log=/dev/null --force-depends --force-not-root \
  --force-script-chrootless -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i"; }
dpkg --admindir="$admin" -s quizbell | grep -q '^Status: install ok installed' || fail "not installed"

for file in usr/bin/quizbell usr/bin/quizbell-scripted usr/share/doc/quizbell/manual.md usr/share/quizbell/demo/QUIZBELL.INI \
            usr/share/applications/quizbell.desktop usr/share/icons/hicolor/scalable/apps/quizbell.svg \
            usr/share/icons/hicolor/256x256/apps/quizbell.png usr/lib/udev/rules.d/60-quizbell-buzzers.rules; do
  [ -f "$root/$file" ] || fail "$file is not installed"
done
grep -qx "Path=/usr/share/quizbell/demo" "$root/usr/share/applications/quizbell.desktop" ||
  fail "the desktop entry does not run the installed demo"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/quizbell.desktop" || fail "desktop entry"
fi

version=$("$root/usr/bin/quizbell" --version)
echo "$version"
[ "$version" = "quizbell 1.1" ] || fail "--version said '$version'"

# The demo lets the host use the mouse; a desktop session always has a pointer, and the check opens
# no window, so none needs to be running.
set +e
WAYLAND_DISPLAY=quizbell-package-test "$root/usr/bin/quizbell" --check "$root/usr/share/quizbell/demo" \
  >"$work/check.txt" 2>"$work/check.err"
status=$?
set -e
cat "$work/check.txt"
[ $status -eq 0 ] || fail "--check of the installed demo ended with $status"
grep -q "^Media files: 19 listed, each shows as intended" "$work/check.txt" || fail "--check's files"
echo "package test passed: $(basename "$deb"), $(stat -c %s "$deb") bytes"
