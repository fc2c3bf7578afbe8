// The 256 CP437 glyphs, 8 x 16, read from the system console font default8x16.psf(.gz).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

// Loads the font once, from the first of the usual places that holds a usable default8x16;
// false when none was found or readable (the message says why and names the package to install).
bool load_font(std::string& message);
// The same search in the given folders, in order, whether or not a font is loaded.
bool load_font_from_dirs(const std::vector<std::string>& dirs, std::string& message);
// Loads a PSF1 or PSF2 font of 8 x 16 glyphs, plain or gzip-compressed, replacing any loaded
// font. False, with the font left as it was, for a missing, truncated or unsuitable file.
bool load_font_from(const std::string& path, std::string& message);
bool font_loaded();
// Forgets the loaded font (tests).
void unload_font();

// The 16 rows of a glyph, one byte a row, bit 7 the leftmost pixel. All rows blank without a
// loaded font. The rows are the font's own and stay valid for the whole run.
const std::uint8_t* glyph(std::uint8_t character);

}  // namespace pc
