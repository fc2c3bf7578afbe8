// Builds small PSF console fonts in memory for the font and render tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace pctest {

// The 16 rows of glyph c.
using GlyphRows = std::function<std::uint8_t(int c, int row)>;

// A PSF1 font of 256 8 x 16 glyphs, without a Unicode table.
std::string psf1_font(const GlyphRows& rows);

// A PSF2 font of `count` 8 x 16 glyphs; with a Unicode table when unicode_of is set (one code
// point a glyph, UTF-8).
std::string psf2_font(const GlyphRows& rows, std::uint32_t count,
                      const std::function<char32_t(int glyph)>& unicode_of = nullptr);

// Writes bytes to path compressed with gzip.
bool write_gzip(const std::string& path, const std::string& bytes);

}  // namespace pctest
