#!/usr/bin/env python3
"""Makes every media file of the demo quiz, from nothing but this script.

    cd examples/demo && python3 make_media.py

Writes, in the current directory:
  P1.PCX .. P4.PCX         320 x 200, 256 colours (8 bits, 1 plane, palette after the image)
  CORRECT.PCX, THANKS.PCX  640 x 480, 16 colours (1 bit, 4 planes, palette in the header)
  WRONG.GIF, ALLWRONG.GIF, ADVERT.GIF   640 x 480, 16 colours, LZW written here
  WELCOME.BIN, LOCKED.BIN, UNLOCKED.BIN  4000-byte text screens (80 x 25 character+attribute)
  ADVERT.BSV, HANDSOFF.BSV               7-byte header + the same 4000 bytes
  WELCOME.ANS, OTHERS.ANS, CREDITS.ANS   text with ANSI colour escapes, CR LF line ends
  NOANSWER.ASC, CREDITS.ASC              plain text, CR LF line ends
  sounds/buzz.wav, correct.wav, incorrect.wav, warn.wav   short tones and chords for --sounds

The screens are for the room: what the host presses is on the host view, never on them. The
contestants' cards carry the names QUIZBELL.INI gives them. CAFE.JPG, the phone photo, is made by
make_photo.sh (ImageMagick), not here.

Python 3 standard library only. The output is the same on every run.
"""

import math
import os
import re
import struct
import wave

# ---------------------------------------------------------------------------------------------
# A 5 x 7 font for the big letters, one string of five '#'/'.' per row.

FONT_ROWS = {
    'A': ".###. #...# #...# ##### #...# #...# #...#",
    'B': "####. #...# #...# ####. #...# #...# ####.",
    'C': ".###. #...# #.... #.... #.... #...# .###.",
    'D': "####. #...# #...# #...# #...# #...# ####.",
    'E': "##### #.... #.... ####. #.... #.... #####",
    'F': "##### #.... #.... ####. #.... #.... #....",
    'G': ".###. #...# #.... #.### #...# #...# .####",
    'H': "#...# #...# #...# ##### #...# #...# #...#",
    'I': ".###. ..#.. ..#.. ..#.. ..#.. ..#.. .###.",
    'J': "..### ...#. ...#. ...#. ...#. #..#. .##..",
    'K': "#...# #..#. #.#.. ##... #.#.. #..#. #...#",
    'L': "#.... #.... #.... #.... #.... #.... #####",
    'M': "#...# ##.## #.#.# #.#.# #...# #...# #...#",
    'N': "#...# #...# ##..# #.#.# #..## #...# #...#",
    'O': ".###. #...# #...# #...# #...# #...# .###.",
    'P': "####. #...# #...# ####. #.... #.... #....",
    'Q': ".###. #...# #...# #...# #.#.# #..#. .##.#",
    'R': "####. #...# #...# ####. #.#.. #..#. #...#",
    'S': ".#### #.... #.... .###. ....# ....# ####.",
    'T': "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#..",
    'U': "#...# #...# #...# #...# #...# #...# .###.",
    'V': "#...# #...# #...# #...# #...# .#.#. ..#..",
    'W': "#...# #...# #...# #.#.# #.#.# #.#.# .#.#.",
    'X': "#...# #...# .#.#. ..#.. .#.#. #...# #...#",
    'Y': "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#..",
    'Z': "##### ....# ...#. ..#.. .#... #.... #####",
    '0': ".###. #...# #..## #.#.# ##..# #...# .###.",
    '1': "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###.",
    '2': ".###. #...# ....# ...#. ..#.. .#... #####",
    '3': "####. ....# ....# .###. ....# ....# ####.",
    '4': "...#. ..##. .#.#. #..#. ##### ...#. ...#.",
    '5': "##### #.... ####. ....# ....# #...# .###.",
    '6': ".###. #.... #.... ####. #...# #...# .###.",
    '7': "##### ....# ...#. ..#.. .#... .#... .#...",
    '8': ".###. #...# #...# .###. #...# #...# .###.",
    '9': ".###. #...# #...# .#### ....# ....# .###.",
    '!': "..#.. ..#.. ..#.. ..#.. ..#.. ..... ..#..",
    '?': ".###. #...# ....# ...#. ..#.. ..... ..#..",
    '.': "..... ..... ..... ..... ..... ..... ..#..",
    ',': "..... ..... ..... ..... ..... ..#.. .#...",
    '-': "..... ..... ..... ##### ..... ..... .....",
    "'": "..#.. ..#.. .#... ..... ..... ..... .....",
    ':': "..... ..#.. ..... ..... ..... ..#.. .....",
    '&': ".##.. #..#. .##.. .#... #.#.# #..#. .##.#",
    ' ': "..... ..... ..... ..... ..... ..... .....",
}
GLYPH_W, GLYPH_H, GLYPH_ADVANCE = 5, 7, 6


def glyph(ch):
    rows = FONT_ROWS[ch.upper()].split()
    return [[c == '#' for c in row] for row in rows]


def text_width(text, scale):
    return (len(text) * GLYPH_ADVANCE - 1) * scale


# ---------------------------------------------------------------------------------------------
# An indexed-colour canvas.

class Canvas:
    """Drawing coordinates are in units of `unit` pixels, so a picture laid out on a 320 x 240 grid
    comes out as 640 x 480 with unit 2. w and h are in units."""

    def __init__(self, width, height, colour=0, unit=1):
        self.w, self.h, self.u = width, height, unit
        self.pw, self.ph = width * unit, height * unit
        self.px = bytearray([colour]) * (self.pw * self.ph)

    def rect(self, x0, y0, x1, y1, c):
        """Fills the rectangle x0 <= x < x1, y0 <= y < y1 (clipped)."""
        u = self.u
        x0, x1 = max(0, x0 * u), min(self.pw, x1 * u)
        for y in range(max(0, y0 * u), min(self.ph, y1 * u)):
            row = y * self.pw
            self.px[row + x0:row + x1] = bytes([c]) * max(0, x1 - x0)

    def frame(self, x0, y0, x1, y1, thickness, c):
        self.rect(x0, y0, x1, y0 + thickness, c)
        self.rect(x0, y1 - thickness, x1, y1, c)
        self.rect(x0, y0, x0 + thickness, y1, c)
        self.rect(x1 - thickness, y0, x1, y1, c)

    def rounded(self, x0, y0, x1, y1, radius, c):
        for y in range(y0, y1):
            dy = max(y0 + radius - y, y - (y1 - 1 - radius), 0)
            inset = 0
            if dy:
                inset = radius - int((radius * radius - dy * dy) ** 0.5)
            self.rect(x0 + inset, y, x1 - inset, y + 1, c)

    def disc(self, cx, cy, r, c):
        for y in range(cy - r, cy + r + 1):
            dx = int((r * r - (y - cy) ** 2) ** 0.5)
            self.rect(cx - dx, y, cx + dx + 1, y + 1, c)

    def thick_line(self, x0, y0, x1, y1, r, c):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.disc(x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps, r, c)

    def text(self, text, x, y, scale, c, shadow=None):
        if shadow is not None:
            self.text(text, x + max(1, scale // 3), y + max(1, scale // 3), scale, shadow)
        for i, ch in enumerate(text):
            for gy, row in enumerate(glyph(ch)):
                for gx, on in enumerate(row):
                    if on:
                        px = x + (i * GLYPH_ADVANCE + gx) * scale
                        self.rect(px, y + gy * scale, px + scale, y + (gy + 1) * scale, c)

    def centred_text(self, text, y, scale, c, shadow=None):
        self.text(text, (self.w - text_width(text, scale)) // 2, y, scale, c, shadow)


# ---------------------------------------------------------------------------------------------
# Palettes.

# The 16 colours of the text screen and of 16-colour pictures, as (r, g, b) 0-255.
EGA16 = [
    (0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170),
    (170, 0, 0), (170, 0, 170), (170, 85, 0), (170, 170, 170),
    (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255),
    (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255),
]
BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHTGREY = range(8)
DARKGREY, LIGHTBLUE, LIGHTGREEN, LIGHTCYAN, LIGHTRED, LIGHTMAGENTA, YELLOW, WHITE = range(8, 16)

# 256 colours: 0-15 as EGA16, then for each contestant colour a ramp of 32 shades from dark to
# bright (16 + 32 k ... 47 + 32 k), then a grey ramp from 144 to 175; the rest black.
CONTESTANT_HUES = [(255, 40, 40), (40, 220, 60), (50, 110, 255), (255, 210, 30)]


def palette256():
    pal = list(EGA16)
    for r, g, b in CONTESTANT_HUES:
        for i in range(32):
            f = (i + 1) / 32
            pal.append((int(r * f), int(g * f), int(b * f)))
    for i in range(32):
        v = i * 255 // 31
        pal.append((v, v, v))
    pal += [(0, 0, 0)] * (256 - len(pal))
    return pal


def ramp(contestant, shade):
    """Palette index of a contestant colour's shade 0 (darkest) to 31 (brightest)."""
    return 16 + 32 * (contestant - 1) + shade


def grey(shade):
    return 144 + shade


# ---------------------------------------------------------------------------------------------
# PCX: 128-byte header, run-length encoded scan lines.

def pcx_rle(line):
    """Encodes one plane's scan line. A byte of 0xC0 or more is always written as a run."""
    out = bytearray()
    i = 0
    while i < len(line):
        b = line[i]
        run = 1
        while i + run < len(line) and line[i + run] == b and run < 63:
            run += 1
        if run > 1 or b >= 0xC0:
            out += bytes([0xC0 | run, b])
        else:
            out.append(b)
        i += run
    return out


def pcx_header(width, height, bits, planes, bytes_per_line, palette16):
    pal = bytearray()
    for r, g, b in palette16:
        pal += bytes([r, g, b])
    pal += bytes(48 - len(pal))
    head = struct.pack('<BBBBHHHHHH', 10, 5, 1, bits, 0, 0, width - 1, height - 1, 72, 72)
    head += pal
    head += struct.pack('<BBHHHH', 0, planes, bytes_per_line, 1, width, height)
    head += bytes(128 - len(head))
    assert len(head) == 128
    return head


def write_pcx256(path, canvas, palette):
    bpl = canvas.pw + (canvas.pw & 1)  # scan lines are an even number of bytes
    data = bytearray(pcx_header(canvas.pw, canvas.ph, 8, 1, bpl, EGA16))
    for y in range(canvas.ph):
        line = canvas.px[y * canvas.pw:(y + 1) * canvas.pw] + bytes(bpl - canvas.pw)
        data += pcx_rle(line)
    data.append(0x0C)
    for r, g, b in palette:
        data += bytes([r, g, b])
    write(path, data)


def write_pcx16(path, canvas):
    bpl = (canvas.pw + 7) // 8
    bpl += bpl & 1
    data = bytearray(pcx_header(canvas.pw, canvas.ph, 1, 4, bpl, EGA16))
    for y in range(canvas.ph):
        row = canvas.px[y * canvas.pw:(y + 1) * canvas.pw]
        for plane in range(4):
            bits = bytearray(bpl)
            for x, c in enumerate(row):
                if (c >> plane) & 1:
                    bits[x >> 3] |= 0x80 >> (x & 7)
            data += pcx_rle(bits)
    write(path, data)


# ---------------------------------------------------------------------------------------------
# GIF: one image, global colour table, LZW with variable code width.

def lzw_encode(pixels, min_code_size):
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    out = bytearray()
    acc = 0
    nbits = 0

    def emit(code, width):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8

    def fresh():
        return {bytes([i]): i for i in range(clear)}, end + 1, min_code_size + 1

    table, next_code, width = fresh()
    emit(clear, width)
    prefix = b''
    for p in pixels:
        candidate = prefix + bytes([p])
        if candidate in table:
            prefix = candidate
            continue
        emit(table[prefix], width)
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            # The decoder learns each code one step later, so widen once the last code added
            # no longer fits.
            if next_code > (1 << width) and width < 12:
                width += 1
        else:
            emit(clear, width)
            table, next_code, width = fresh()
        prefix = bytes([p])
    if prefix:
        emit(table[prefix], width)
    emit(end, width)
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def write_gif(path, canvas, palette16):
    data = bytearray(b'GIF89a')
    data += struct.pack('<HHBBB', canvas.pw, canvas.ph, 0x80 | 0x30 | 0x03, 0, 0)
    for r, g, b in palette16:
        data += bytes([r, g, b])
    data += b','
    data += struct.pack('<HHHHB', 0, 0, canvas.pw, canvas.ph, 0)
    min_code_size = 4
    data.append(min_code_size)
    stream = lzw_encode(canvas.px, min_code_size)
    for i in range(0, len(stream), 255):
        chunk = stream[i:i + 255]
        data.append(len(chunk))
        data += chunk
    data.append(0)
    data += b';'
    write(path, data)


# ---------------------------------------------------------------------------------------------
# Text screens: 80 x 25 cells, a character byte (CP437) then an attribute byte each.

COLS, ROWS = 80, 25
# CP437 box-drawing and block characters.
DBL = dict(tl=0xC9, tr=0xBB, bl=0xC8, br=0xBC, h=0xCD, v=0xBA)
SGL = dict(tl=0xDA, tr=0xBF, bl=0xC0, br=0xD9, h=0xC4, v=0xB3)
FULL, UPPER, LOWER, LIGHT, MEDIUM, DARK = 0xDB, 0xDF, 0xDC, 0xB0, 0xB1, 0xB2


def attr(fg, bg=BLACK):
    return (bg << 4) | fg


class TextScreen:
    def __init__(self, fill_attr):
        self.cells = [[(0x20, fill_attr) for _ in range(COLS)] for _ in range(ROWS)]

    def put(self, col, row, ch, a):
        if 0 <= col < COLS and 0 <= row < ROWS:
            self.cells[row][col] = (ch, a)

    def text(self, col, row, text, a):
        for i, ch in enumerate(text.encode('cp437')):
            self.put(col + i, row, ch, a)

    def centred(self, row, text, a):
        self.text((COLS - len(text)) // 2, row, text, a)

    def fill(self, col0, row0, col1, row1, ch, a):
        for r in range(row0, row1 + 1):
            for c in range(col0, col1 + 1):
                self.put(c, r, ch, a)

    def box(self, col0, row0, col1, row1, style, a):
        self.put(col0, row0, style['tl'], a)
        self.put(col1, row0, style['tr'], a)
        self.put(col0, row1, style['bl'], a)
        self.put(col1, row1, style['br'], a)
        for c in range(col0 + 1, col1):
            self.put(c, row0, style['h'], a)
            self.put(c, row1, style['h'], a)
        for r in range(row0 + 1, row1):
            self.put(col0, r, style['v'], a)
            self.put(col1, r, style['v'], a)

    def big_text(self, row, text, fg, bg, wide):
        """Block letters from the 5 x 7 font, centred. Each font pixel is half a cell high (so it
        comes out square); wide doubles them in both directions."""
        sx = 2 if wide else 1
        sy = 2 if wide else 1
        width = (len(text) * GLYPH_ADVANCE - 1) * sx
        col0 = (COLS - width) // 2
        height = GLYPH_H * sy  # in half-cells

        def on(hx, hy):
            if hy >= height:
                return False
            i, gx = divmod(hx // sx, GLYPH_ADVANCE)
            return gx < GLYPH_W and glyph(text[i])[hy // sy][gx]

        for r in range((height + 1) // 2):
            for hx in range(width):
                top, bottom = on(hx, 2 * r), on(hx, 2 * r + 1)
                ch = FULL if top and bottom else UPPER if top else LOWER if bottom else 0x20
                self.put(col0 + hx, row + r, ch, attr(fg, bg))

    def bytes(self):
        out = bytearray()
        for row in self.cells:
            for ch, a in row:
                out += bytes([ch, a])
        assert len(out) == 4000
        return bytes(out)


def write_bin(path, screen):
    write(path, screen.bytes())


def write_bsv(path, screen):
    # A BSAVE header: marker, segment 0xB800, offset 0, length 4000. The program skips it.
    write(path, struct.pack('<BHHH', 0xFD, 0xB800, 0, 4000) + screen.bytes())


# ---------------------------------------------------------------------------------------------
# ANSI and plain text.

ESC = '\x1b'


def sgr(*codes):
    return ESC + '[' + ';'.join(str(c) for c in codes) + 'm'


def at(row, col):
    return f'{ESC}[{row};{col}H'


def dos_text(lines):
    """The lines as bytes, CR LF after each; a \\xNN escape in a line is the CP437 byte NN."""
    return ''.join(line + '\r\n' for line in lines).encode('latin-1')


def ansi_text(lines):
    """As dos_text, ending with the colours reset: the console keeps the last colour it was given,
    and the next text file would start in it."""
    return dos_text(lines[:-1] + [lines[-1] + sgr(0)])


def write(path, data):
    with open(path, 'wb') as f:
        f.write(data)
    print(f'{path:14} {len(data):7} bytes')


# ---------------------------------------------------------------------------------------------
# The pictures.

def contestant_names(path='QUIZBELL.INI'):
    """NAME n = "text" of QUIZBELL.INI, by n: the cards show what the scoreboard shows."""
    names = {}
    with open(path, encoding='latin-1') as f:
        for line in f:
            m = re.match(r'\s*NAME\s+([1-4])\s*[:=]?\s*"([^"]*)"', line, re.IGNORECASE)
            if m:
                names[int(m.group(1))] = m.group(2)
    return names


def player_card(n, name):
    c = Canvas(320, 200)
    for y in range(200):  # dark vertical gradient in the contestant's colour
        c.rect(0, y, 320, y + 1, ramp(n, 2 + y * 8 // 200))
    c.rect(0, 0, 320, 19, BLACK)
    c.rect(0, 182, 320, 200, BLACK)
    c.centred_text('CONTESTANT ' + str(n), 3, 2, WHITE)
    c.rounded(62, 22, 258, 180, 18, grey(31))
    c.rounded(68, 28, 252, 174, 14, ramp(n, 31))
    c.rounded(80, 38, 240, 164, 10, ramp(n, 20))
    scale = 11  # the digit is 55 x 77 pixels, the contestant's number
    x = (320 - GLYPH_W * scale) // 2
    c.text(str(n), x + 4, 46 + 4, scale, ramp(n, 6))
    c.text(str(n), x, 46, scale, grey(31))
    # The name as large as the panel takes it (up to 8 letters at the smallest size).
    name = name.upper()
    name_scale = next(k for k in (5, 4, 3) if text_width(name, k) <= 150 or k == 3)
    c.centred_text(name, 130 + (5 - name_scale) * 4, name_scale, WHITE, shadow=ramp(n, 6))
    return c


def correct_picture():
    c = Canvas(640, 480, GREEN)
    c.frame(0, 0, 640, 480, 16, LIGHTGREEN)
    c.frame(24, 24, 616, 456, 4, WHITE)
    c.disc(320, 170, 110, LIGHTGREEN)
    c.disc(320, 170, 96, WHITE)
    c.thick_line(262, 172, 306, 222, 14, GREEN)
    c.thick_line(306, 222, 384, 118, 14, GREEN)
    c.centred_text('CORRECT!', 310, 10, YELLOW, shadow=BLACK)
    c.centred_text('WELL DONE', 410, 4, WHITE, shadow=BLACK)
    return c


def thanks_picture():
    c = Canvas(640, 480, BLUE)
    for i in range(60):  # a sky of small stars, from a fixed pattern
        x, y = (i * 97 + 31) % 640, (i * 53 + 17) % 480
        c.rect(x, y, x + 3, y + 3, WHITE if i % 3 else YELLOW)
    c.rect(40, 150, 600, 330, LIGHTBLUE)
    c.frame(40, 150, 600, 330, 6, WHITE)
    c.centred_text('THANK YOU', 180, 9, WHITE, shadow=BLUE)
    c.centred_text('FOR PLAYING', 270, 6, YELLOW, shadow=BLUE)
    c.centred_text('QUIZBELL DEMO QUIZ', 400, 3, LIGHTCYAN)
    return c


# The GIF pictures are 640 x 480, laid out on a 320 x 240 grid: a GIF is always shown in the
# 640 x 480 mode when SVGA = YES.

def wrong_picture():
    c = Canvas(320, 240, RED, unit=2)
    c.frame(0, 0, 320, 240, 6, LIGHTRED)
    c.thick_line(112, 32, 212, 132, 12, BLACK)
    c.thick_line(212, 32, 112, 132, 12, BLACK)
    c.thick_line(110, 30, 210, 130, 10, WHITE)
    c.thick_line(210, 30, 110, 130, 10, WHITE)
    c.centred_text('WRONG', 166, 7, YELLOW, shadow=BLACK)
    return c


def all_wrong_picture():
    c = Canvas(320, 240, MAGENTA, unit=2)
    c.frame(0, 0, 320, 240, 6, LIGHTMAGENTA)
    c.centred_text('ALL WRONG', 26, 5, WHITE, shadow=BLACK)
    for k in range(4):
        x0 = 26 + k * 72
        c.rect(x0, 84, x0 + 52, 136, LIGHTGREY)
        c.frame(x0, 84, x0 + 52, 136, 3, WHITE)
        c.text(str(k + 1), x0 + 16, 93, 5, BLUE)
        c.thick_line(x0 + 4, 88, x0 + 48, 132, 3, RED)
        c.thick_line(x0 + 48, 88, x0 + 4, 132, 3, RED)
    c.centred_text('NOBODY KNEW IT', 160, 3, YELLOW, shadow=BLACK)
    c.centred_text('NEXT QUESTION!', 200, 2, WHITE)
    return c


def advert_picture():
    c = Canvas(320, 240, BLACK, unit=2)
    stripes = [RED, BROWN, YELLOW, GREEN, CYAN, BLUE, MAGENTA]
    for i, colour in enumerate(stripes):
        c.rect(0, i * 8, 320, i * 8 + 8, colour)
        c.rect(0, 240 - (i + 1) * 8, 320, 240 - i * 8, stripes[-1 - i])
    c.centred_text('QUIZ NIGHT', 78, 5, WHITE, shadow=DARKGREY)
    c.centred_text('EVERY FRIDAY AT 8', 126, 2, YELLOW)
    c.centred_text('THE BELL & BOARD CAFE', 148, 2, LIGHTCYAN)
    return c


# ---------------------------------------------------------------------------------------------
# The text screens.

def welcome_screen():
    s = TextScreen(attr(LIGHTGREY, BLUE))
    s.box(0, 0, 79, 24, DBL, attr(YELLOW, BLUE))
    s.big_text(2, 'WELCOME', YELLOW, BLUE, wide=False)
    s.centred(7, 'to the QuizBell demo quiz', attr(WHITE, BLUE))
    s.box(8, 9, 71, 20, SGL, attr(LIGHTCYAN, BLUE))
    lines = [
        ('Buzzers', 'the keys F5, F6, F7 and F8 tonight', ),
        ('Claiming', 'when your card shows, press your buzzer', ),
        ('Locked', 'hands off until the screen says GO!', ),
        ('GO!', 'the first to buzz answers first', ),
        ('Wrong?', 'the next one to buzz may answer', ),
        ('Points', 'the board shows the scores as we go', ),
    ]
    for i, (label, text) in enumerate(lines):
        row = 11 + i + (i > 1)  # a blank line after claiming a buzzer
        s.text(11, row, f'{label:12}', attr(YELLOW, BLUE))
        s.text(24, row, text, attr(WHITE, BLUE))
    s.centred(22, 'Good luck!', attr(LIGHTGREEN, BLUE))
    return s


def locked_screen():
    s = TextScreen(attr(LIGHTGREY, BLACK))
    s.fill(0, 0, 79, 24, LIGHT, attr(RED, BLACK))
    s.box(2, 1, 77, 23, DBL, attr(LIGHTRED, BLACK))
    s.fill(3, 2, 76, 22, 0x20, attr(LIGHTGREY, BLACK))
    s.big_text(4, 'LOCKED', LIGHTRED, BLACK, wide=True)
    s.centred(14, 'Hands off the buttons until the question is open!', attr(YELLOW, BLACK))
    s.centred(17, 'Listen to the question.', attr(WHITE, BLACK))
    s.centred(18, 'Buzz when the screen says GO!', attr(WHITE, BLACK))
    return s


def unlocked_screen():
    s = TextScreen(attr(WHITE, GREEN))
    s.fill(0, 0, 79, 24, MEDIUM, attr(LIGHTGREEN, GREEN))
    s.box(10, 3, 69, 21, DBL, attr(WHITE, GREEN))
    s.fill(11, 4, 68, 20, 0x20, attr(WHITE, GREEN))
    s.big_text(6, 'GO!', WHITE, GREEN, wide=True)
    s.centred(15, 'BUZZ NOW!', attr(YELLOW, GREEN))
    s.centred(17, 'First press answers first.', attr(WHITE, GREEN))
    return s


def advert_screen():
    s = TextScreen(attr(BLACK, CYAN))
    s.fill(0, 0, 79, 24, DARK, attr(BLUE, CYAN))
    s.box(2, 3, 77, 21, DBL, attr(WHITE, BLUE))
    s.fill(3, 4, 76, 20, 0x20, attr(WHITE, BLUE))
    s.centred(5, 'This quiz is brought to you by', attr(LIGHTCYAN, BLUE))
    s.big_text(7, 'BELL & BOARD', YELLOW, BLUE, wide=False)
    s.centred(12, 'Cafe  -  board games  -  cake', attr(WHITE, BLUE))
    s.centred(15, 'Quiz night every Friday at eight', attr(LIGHTGREEN, BLUE))
    return s


def hands_off_screen():
    s = TextScreen(attr(YELLOW, RED))
    s.fill(0, 0, 79, 24, 0x20, attr(YELLOW, RED))
    for c in range(0, 80, 4):  # warning stripes top and bottom
        for r in (0, 1, 23, 24):
            s.fill(c, r, c + 1, r, FULL, attr(YELLOW, RED))
    s.big_text(5, 'HANDS OFF', YELLOW, RED, wide=False)
    s.box(12, 12, 67, 18, SGL, attr(WHITE, RED))
    s.centred(14, 'Let go of your button!', attr(WHITE, RED))
    s.centred(16, 'The question is not open yet.', attr(WHITE, RED))
    return s


# ---------------------------------------------------------------------------------------------
# The ANSI and plain-text files.

def welcome_ans():
    bar = '\xcd' * 60
    lines = [
        sgr(0, 44) + ESC + '[2J' + at(2, 11) + sgr(1, 33) + '\xc9' + bar + '\xbb',
        at(3, 11) + '\xba' + sgr(1, 37) + 'HOW THE GAME GOES'.center(60) + sgr(1, 33) + '\xba',
        at(4, 11) + '\xc8' + bar + '\xbc',
        '',
        sgr(0, 44, 37) + '   1. Every contestant claims a buzzer first: when your card shows and',
        '      the border flashes, press ' + sgr(1, 32) + 'your' + sgr(0, 44, 37) + ' key (F5, F6, F7 or F8).',
        '   2. The question starts ' + sgr(1, 31) + 'LOCKED' + sgr(0, 44, 37)
        + '. Press early and you hear a warning tone.',
        '   3. When the screen says ' + sgr(1, 32) + 'GO!' + sgr(0, 44, 37)
        + ', the first to buzz answers first.',
        '   4. A wrong answer passes the turn to whoever buzzed next.',
        '   5. Right answers score points; ' + sgr(1, 36) + 'the board' + sgr(0, 44, 37)
        + ' shows who leads.',
        '',
        at(18, 31) + sgr(1, 33) + '*** Good luck! ***' + sgr(0, 44, 37),
    ]
    return ansi_text(lines)


def others_ans():
    lines = [
        sgr(0, 40) + ESC + '[2J' + at(6, 25) + sgr(1, 31) + '\xdb' * 30,
        at(7, 25) + '\xdb' + sgr(0, 41, 37) + ' NOT QUITE... '.center(28) + sgr(0, 40, 31) + '\xdb',
        at(8, 25) + sgr(1, 31) + '\xdb' * 30,
        at(12, 28) + sgr(1, 33) + 'Anyone else?  Buzz now!',
        at(15, 22) + sgr(0, 37) + 'Players who have answered are out for',
        at(16, 22) + 'the rest of this question.',
    ]
    return ansi_text(lines)


def credits_ans():
    lines = [
        sgr(0, 40) + ESC + '[2J' + at(3, 30) + sgr(1, 35) + '\xb0\xb1\xb2 CREDITS \xb2\xb1\xb0',
        '',
        at(6, 20) + sgr(1, 33) + 'Questions ......... ' + sgr(1, 37) + 'the quiz master',
        at(8, 20) + sgr(1, 33) + 'Buzzers ........... ' + sgr(1, 37) + 'four brave contestants',
        at(10, 20) + sgr(1, 33) + 'Pictures .......... ' + sgr(1, 37) + 'make_media.py',
        at(12, 20) + sgr(1, 33) + 'Programme ......... ' + sgr(1, 37) + 'QuizBell v1.1',
        at(16, 24) + sgr(0, 32) + 'Thank you for watching!',
    ]
    return ansi_text(lines)


def no_answer_asc():
    lines = [''] * 8 + [
        "                            TIME'S UP!",
        '',
        '              Nobody gave the answer to this one.',
        '              The host will tell you what it was.',
    ]
    return dos_text(lines)


def credits_asc():
    lines = [
        '',
        '  QuizBell demo quiz - credits',
        '  ============================',
        '',
        '  This screen is a plain text file (CREDITS.ASC).',
        '  The cards, the CORRECT and WRONG screens, the sounds and every other',
        '  file of the demo were made in this folder: make_media.py, and',
        '  make_photo.sh for the photo of the cafe.',
        '',
        '  Good night, and see you next Friday!',
    ]
    return dos_text(lines)


# ---------------------------------------------------------------------------------------------
# The sounds (--sounds sounds): 8-bit mono WAV at 11025 Hz, a few KB each, each note with a short
# rise and a decay so that none clicks.

RATE = 11025


def notes(parts):
    """parts: (seconds, [frequencies]) played one after another, each a chord of its tones."""
    samples = []
    for seconds, freqs in parts:
        count = int(seconds * RATE)
        for i in range(count):
            t = i / RATE
            envelope = min(1.0, i / (0.004 * RATE)) * math.exp(-3.0 * t / seconds)
            value = sum(math.sin(2 * math.pi * f * t) for f in freqs) / max(1, len(freqs))
            samples.append(envelope * value)
    return samples


def buzzer_tone(seconds, freq):
    """A square-ish buzzer: the tone and its odd harmonics, held, then let go."""
    count = int(seconds * RATE)
    out = []
    for i in range(count):
        t = i / RATE
        envelope = min(1.0, i / (0.004 * RATE), (count - i) / (0.02 * RATE))
        out.append(envelope * 0.8 * sum(math.sin(2 * math.pi * freq * k * t) / k for k in (1, 3, 5)))
    return out


def write_wav(path, samples):
    frames = bytes(max(0, min(255, int(128 + 110 * s))) for s in samples)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(RATE)
        w.writeframes(frames)
    print(f'{path:20} {os.path.getsize(path):7} bytes')


def write_sounds():
    write_wav('sounds/buzz.wav', buzzer_tone(0.35, 220))
    # A major chord rising: C E G, then the C above.
    write_wav('sounds/correct.wav', notes([(0.12, [523.25]), (0.12, [659.25]), (0.36, [523.25, 659.25, 783.99, 1046.5])]))
    # Two falling notes, the second a low minor second that grates.
    write_wav('sounds/incorrect.wav', notes([(0.18, [392.0, 415.3]), (0.42, [196.0, 207.65])]))
    write_wav('sounds/warn.wav', notes([(0.1, [880.0]), (0.1, [880.0])]))


def main():
    pal = palette256()
    names = contestant_names()
    for n in range(1, 5):
        write_pcx256(f'P{n}.PCX', player_card(n, names.get(n, f'PLAYER {n}')), pal)
    write_pcx16('CORRECT.PCX', correct_picture())
    write_pcx16('THANKS.PCX', thanks_picture())
    write_gif('WRONG.GIF', wrong_picture(), EGA16)
    write_gif('ALLWRONG.GIF', all_wrong_picture(), EGA16)
    write_gif('ADVERT.GIF', advert_picture(), EGA16)
    write_bin('WELCOME.BIN', welcome_screen())
    write_bin('LOCKED.BIN', locked_screen())
    write_bin('UNLOCKED.BIN', unlocked_screen())
    write_bsv('ADVERT.BSV', advert_screen())
    write_bsv('HANDSOFF.BSV', hands_off_screen())
    write('WELCOME.ANS', welcome_ans())
    write('OTHERS.ANS', others_ans())
    write('CREDITS.ANS', credits_ans())
    write('NOANSWER.ASC', no_answer_asc())
    write('CREDITS.ASC', credits_asc())
    write_sounds()


if __name__ == '__main__':
    main()
