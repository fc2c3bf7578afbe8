#!/usr/bin/env bash
# Builds the Debian package from a built tree, has lintian judge it, installs it with dpkg into a
# scratch root (the machine's own package database and files are left alone), and runs the
# installed program.
#   package_test.sh BUILD_DIR CPACK
# Exit 77 (skipped) where the Debian tools are missing.
set -euo pipefail
build=$1
cpack=$2
for tool in dpkg dpkg-deb dpkg-shlibdeps dpkg-parsechangelog lintian; do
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

# What apt show prints: the summary, then the long description as written (no list separators,
# lines that fit a terminal); and a maintainer set, though nobody's by default.
dpkg-deb -f "$deb" Description Maintainer Section | tee "$work/control.txt"
head -n 1 "$work/control.txt" | grep -qx "Description: quiz show buzzer system for up to four contestants" ||
  fail "the summary"
grep -q '^ ;' "$work/control.txt" && fail "a list separator begins a description line"
awk 'length > 80 { exit 1 }' "$work/control.txt" || fail "a description line longer than 80 columns"
grep -Eqx 'Maintainer: [^<]+ <[^@ ]+@[^@ ]+\.[a-z]+>' "$work/control.txt" || fail "the maintainer field"
grep -qx "Section: misc" "$work/control.txt" || fail "the section"

# lintian: no error (its warnings and notes are printed, not judged; today it gives no warning).
# Its status is 1 for an error, 2 when it could not judge the package at all.
lintian_args=(--fail-on error --info)
[ "$(id -u)" -eq 0 ] && lintian_args+=(--allow-root)
lintian "${lintian_args[@]}" "$deb" >"$work/lintian.txt" 2>&1 || { cat "$work/lintian.txt"; fail "lintian"; }
cat "$work/lintian.txt"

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
            usr/share/icons/hicolor/256x256/apps/quizbell.png usr/lib/udev/rules.d/60-quizbell-buzzers.rules \
            usr/share/man/man1/quizbell.1.gz usr/share/man/man1/quizbell-scripted.1.gz \
            usr/share/doc/quizbell/copyright usr/share/doc/quizbell/changelog.gz; do
  [ -f "$root/$file" ] || fail "$file is not installed"
done
grep -qx "Path=/usr/share/quizbell/demo" "$root/usr/share/applications/quizbell.desktop" ||
  fail "the desktop entry does not run the installed demo"
# Started from the menu without a terminal (a refused start shows a window), offered for folders.
for line in "Terminal=false" "MimeType=inode/directory;" "Exec=quizbell %f"; do
  grep -qxF "$line" "$root/usr/share/applications/quizbell.desktop" || fail "the desktop entry lacks $line"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/quizbell.desktop" || fail "desktop entry"
fi

version=$("$root/usr/bin/quizbell" --version)
echo "$version"
[ "$version" = "quizbell 1.1" ] || fail "--version said '$version'"
# The changelog's newest entry is the package's version (a version bumped in one place only is
# caught here); the installed page renders.
changelog_version=$(gzip -dc "$root/usr/share/doc/quizbell/changelog.gz" | dpkg-parsechangelog -l - -S Version)
[ "$changelog_version" = "$(dpkg-deb -f "$deb" Version)" ] ||
  fail "the changelog's newest entry is $changelog_version, the package's version $(dpkg-deb -f "$deb" Version)"
if command -v man >/dev/null; then
  LC_ALL=C man -l "$root/usr/share/man/man1/quizbell.1.gz" | grep -q -- "--resume" || fail "man -l of the installed page"
fi

# The demo lets the host use the mouse; a desktop session always has a pointer, and the check opens
# no window, so none needs to be running.
set +e
WAYLAND_DISPLAY=quizbell-package-test "$root/usr/bin/quizbell" --check "$root/usr/share/quizbell/demo" \
  >"$work/check.txt" 2>"$work/check.err"
status=$?
set -e
cat "$work/check.txt"
[ $status -eq 0 ] || fail "--check of the installed demo ended with $status"
grep -q "^Media files: 20 listed, each shows as intended" "$work/check.txt" || fail "--check's files"
echo "package test passed: $(basename "$deb"), $(stat -c %s "$deb") bytes"
