// The console's ANSI driver: draws what the program writes into text memory at the text cursor,
// and obeys the escape sequences of ANSI art and DOS programs. It works on the text layout of the
// current mode (80 or 40 columns, 25 rows; 80 x 25 of text memory in graphics modes) and on the
// adapter's cursor, so a cursor placed by anyone else is where the next character goes.
//
// Control bytes:
//   BEL 7, SUB 26 (Ctrl-Z)  ignored: no sound, nothing drawn
//   BS  8                   back one column, never before column 1
//   TAB 9                   spaces up to the next multiple of 8, never past the last column
//   LF  10                  next line and column 1 (so LF-only text shows as its CR LF twin)
//   CR  13                  column 1
//   ESC 27                  starts a sequence
// Every other byte, 0 to 255, is drawn as its glyph in the current attribute. Drawing in the last
// column moves to the next line at once (wrap), and going below row 25 scrolls the screen up,
// blanking the new row in the current attribute.
//
// Sequences, ESC [ parameters final (a missing or 0 count or coordinate means 1):
//   H f  cursor to row;column        A B C D  up, down, right, left by n, stopping at the edge
//   s u  save / restore the cursor   J        erase in display: 0 to end, 1 from start, 2 all + home
//   K    erase in line: 0 to end, 1 from start, 2 whole line
//   m    attributes: 0 reset, 1 bright, 2/22 normal, 5/25 blink on/off, 7/27 reverse on/off,
//        8/28 concealed on/off, 30-37 foreground, 39 default, 40-47 background, 49 default
//   h l  with parameter 7 (also after = or ?): line wrap on / off
// Key reassignment (final p, with quoted strings or not) is read to its end and ignored, never
// obeyed; so is every other final byte. Parameters are capped at 9999 and only the first 16
// are kept; a sequence longer than 128 bytes or broken by a control byte is dropped (the control
// byte then takes effect).
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

// Interprets count bytes: changes text memory and the cursor without calling display_changed().
void ansi_write(const std::uint8_t* bytes, std::size_t count);

// Sets the foreground colour (0-15) of later output; background and blink stay.
void ansi_set_foreground(std::uint8_t colour);

// Back to the start: attribute 7, no cursor saved, no sequence pending, wrap on.
void ansi_reset();

}  // namespace pc
