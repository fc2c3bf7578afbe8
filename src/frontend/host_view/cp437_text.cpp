#include "frontend/host_view/cp437_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "pc/cp437.h"

namespace host_view {
namespace {

constexpr char kNoGlyph = '?';

// Code point and byte of every glyph above ASCII, sorted by code point for the look-up.
using GlyphTable = std::array<std::pair<char32_t, std::uint8_t>, 128>;
const GlyphTable kHighGlyphs = [] {
    GlyphTable table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(0x80 + i);
        table[i] = {pc::cp437_to_unicode(byte), byte};
    }
    std::sort(table.begin(), table.end());
    return table;
}();

char to_cp437(char32_t cp) {
    if (cp >= 0x20 && cp < 0x7F) return static_cast<char>(cp);
    const auto at = std::lower_bound(kHighGlyphs.begin(), kHighGlyphs.end(), std::pair<char32_t, std::uint8_t>{cp, 0});
    if (at != kHighGlyphs.end() && at->first == cp) return static_cast<char>(at->second);
    return kNoGlyph;
}

// The length of the sequence a lead byte starts, 0 for a byte that cannot lead one.
std::size_t sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead < 0xE0) return 2;
    if (lead >= 0xE0 && lead < 0xF0) return 3;
    if (lead >= 0xF0 && lead < 0xF5) return 4;
    return 0;
}

}  // namespace

std::string utf8_to_cp437(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = sequence_length(lead);
        if (length == 0 || i + length > utf8.size()) {
            out.push_back(kNoGlyph);
            ++i;
            continue;
        }
        char32_t cp = length == 1 ? lead : lead & (0x7Fu >> length);
        bool valid = true;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (next & 0x3Fu);
        }
        // Overlong forms of three and four bytes, and surrogates, are broken sequences too.
        if (length == 3 && (cp < 0x800 || (cp >= 0xD800 && cp < 0xE000))) valid = false;
        if (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) valid = false;
        if (!valid) {
            out.push_back(kNoGlyph);
            ++i;
            continue;
        }
        out.push_back(to_cp437(cp));
        i += length;
    }
    return out;
}

}  // namespace host_view
