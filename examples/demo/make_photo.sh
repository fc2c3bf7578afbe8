#!/bin/sh
# Makes CAFE.JPG, the demo's phone photo: a portrait scene drawn with ImageMagick, stored sideways
# (640 x 480) with the EXIF tag Orientation = 6, as a phone held upright stores it. QuizBell turns
# it upright (480 x 640) before fitting it; a viewer that ignored the tag would show it on its side.
#   cd examples/demo && ./make_photo.sh
# Needs ImageMagick's convert (scripts/install-deps.sh --tests) and the DejaVu fonts.
set -eu
out=${1:-CAFE.JPG}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
convert -size 480x640 gradient:'#1b2a6b-#f0a050' \
    -fill '#ffd36b' -draw 'circle 380,300 380,345' \
    -fill '#23502c' -draw 'rectangle 0,520 480,640' \
    -fill '#8c2f22' -draw 'rectangle 60,330 420,560' \
    -fill '#5a1d15' -draw 'polygon 40,335 240,240 440,335' \
    -fill '#ffe9a0' -draw 'rectangle 95,400 175,470' -draw 'rectangle 305,400 385,470' \
    -fill '#3b2414' -draw 'rectangle 205,440 275,560' \
    -fill '#1a1a1a' -draw 'roundrectangle 110,350 370,392 8,8' \
    -font DejaVu-Sans-Bold -fill '#ffd36b' -pointsize 26 -gravity north -annotate +0+356 'BELL & BOARD' \
    -fill white -pointsize 62 -annotate +0+40 'QUIZ' -annotate +0+110 'NIGHT' \
    -fill '#ffe9a0' -pointsize 30 -annotate +0+190 'every Friday at 8' \
    -rotate -90 -strip -quality 82 -sampling-factor 2x2 "$tmp/sideways.jpg"
# A few lines put the EXIF block (one IFD entry: Orientation, SHORT, 6) right after the JPEG's SOI.
python3 - "$tmp/sideways.jpg" "$out" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
assert data[:2] == b'\xff\xd8'
tiff = b'MM\x00\x2a' + struct.pack('>I', 8) + struct.pack('>H', 1) + struct.pack('>HHIHH', 0x0112, 3, 1, 6, 0) + struct.pack('>I', 0)
app1 = b'Exif\x00\x00' + tiff
open(sys.argv[2], 'wb').write(data[:2] + b'\xff\xe1' + struct.pack('>H', len(app1) + 2) + app1 + data[2:])
PY
