#!/usr/bin/env bash
# Draws quizbell.png, the 256 x 256 icon, with ImageMagick from the same shapes as quizbell.svg.
# Run again only to change the icon; the build installs the committed files.
set -euo pipefail
cd "$(dirname "$0")"
convert -size 256x256 xc:none \
  -fill '#1c2a6b' -draw 'roundrectangle 8,8 247,247 40,40' \
  -fill '#ffd23f' -font DejaVu-Sans-Bold -pointsize 104 -gravity north -annotate +0+20 '?' \
  -gravity northwest \
  -fill '#111111' -draw 'roundrectangle 48,196 207,223 8,8' \
  -fill '#e02424' -draw 'ellipse 128,196 64,52 180,360' \
  -fill '#ff8a8a' -draw 'ellipse 104,170 16,9 0,360' \
  -depth 8 -strip quizbell.png
