#!/usr/bin/env bash
# Installs everything QuizBell needs to build, run and test on Debian 12. Safe to run again: it
# calls apt-get only when a package is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config          # the build
  libsdl2-dev libsdl2-image-dev zlib1g-dev  # window, sound, input; picture decoding; the font
  console-data                              # the 8 x 16 console font default8x16
  libcli11-dev                              # the command line
  libgtest-dev libgmock-dev libbenchmark-dev
  imagemagick netpbm giflib-tools           # independent encoders for the picture tests
  xvfb xdotool x11-utils                    # the desktop test
  sox                                       # measuring the captured tones
  clang libclang-rt-14-dev                  # libFuzzer and the sanitizer runtimes
)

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
