#!/usr/bin/env bash
# Installs what QuizBell needs on Debian 12. Safe to run again: it calls apt-get only when a
# package is missing.
#   scripts/install-deps.sh           what building and running the program needs
#   scripts/install-deps.sh --tests   that, and what the tests, benchmarks and fuzzing need
set -euo pipefail

program_packages=(
  build-essential cmake pkg-config          # the build
  libsdl2-dev libsdl2-image-dev zlib1g-dev  # window, sound, input; picture decoding; the font
  libx11-dev                                # small frames sent to the X server without a round trip
  libheif-dev                               # HEIC and AVIF pictures
  libturbojpeg0-dev                         # JPEG photos decoded at the size they are shown
  libjpeg62-turbo-dev                       # JPEG photos' planes, chroma at the luma's size
  libwebp-dev                               # WebP photos decoded directly
  libcli11-dev                              # the command line
  nlohmann-json3-dev                        # reading press records back (--resume)
  libcsv-dev                                # the host's notes as a spreadsheet writes them (--questions)
  libsndfile1-dev                           # the host's own sounds: WAV, OGG, FLAC (--sounds)
  libevdev-dev libudev-dev                  # buzzers from the kernel's event devices, hot-plug
  console-data                              # the 8 x 16 console font default8x16
  libboost-dev                              # the phones' HTTP and WebSocket server (Beast, Asio)
  libqrencode-dev                           # the phones' joining URL as a QR code
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  imagemagick netpbm giflib-tools           # independent encoders for the picture tests
  xvfb xdotool x11-utils xfonts-base        # the desktop tests (xwininfo; fonts for message windows)
  sox                                       # measuring the captured tones
  clang libclang-rt-14-dev                  # the clang build, libFuzzer and the sanitizer runtimes
  clang-format clang-tidy                   # the house style checked (scripts/check-style.sh)
  desktop-file-utils lintian                # the package test checks the desktop entry and the package
  man-db                                    # the manual page test renders the page with man -l
  qemu-system-x86 busybox-static udev       # the kernel rig: a guest kernel, its initramfs, udevd in it
  chromium nodejs                           # the phones' test: headless Chromium, puppeteer-core
  zbar-tools                                # an independent reader of the joining QR code
)

packages=("${program_packages[@]}")
case "${1:-}" in
  "") ;;
  --tests)
    packages+=("${test_packages[@]}")
    # Debian packs npm on its own; a Node.js from elsewhere brings its own npm.
    command -v npm >/dev/null 2>&1 || packages+=(npm)
    ;;
  *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
