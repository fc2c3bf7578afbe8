// The 256 CP437 glyphs, 8 x 16, read from the system console font default8x16.psf(.gz).
#pragma once

#include <cstdint>
#include <string>

namespace pc {

// Loads the font once; false when no font file was found or readable (the message says why).
bool load_font(std::string& message);
bool font_loaded();

// The 16 rows of a glyph, one byte a row, bit 7 the leftmost pixel. Needs a loaded font.
const std::uint8_t* glyph(std::uint8_t character);

}  // namespace pc
