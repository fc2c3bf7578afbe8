#include "psf_builder.h"

#include <zlib.h>

#include "pc/cp437.h"

namespace pctest {
namespace {

void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void put_glyphs(std::string& s, const GlyphRows& rows, int count) {
    for (int c = 0; c < count; ++c)
        for (int r = 0; r < 16; ++r) s.push_back(static_cast<char>(rows(c, r)));
}

}  // namespace

std::string psf1_font(const GlyphRows& rows) {
    std::string s = {'\x36', '\x04', '\x00', '\x10'};
    put_glyphs(s, rows, 256);
    return s;
}

std::string psf2_font(const GlyphRows& rows, std::uint32_t count, const std::function<char32_t(int)>& unicode_of) {
    std::string s = "\x72\xb5\x4a\x86";
    put32(s, 0);                     // version
    put32(s, 32);                    // header size
    put32(s, unicode_of ? 1u : 0u);  // flags: Unicode table
    put32(s, count);
    put32(s, 16);  // bytes a glyph
    put32(s, 16);  // height
    put32(s, 8);   // width
    put_glyphs(s, rows, static_cast<int>(count));
    if (unicode_of) {
        for (std::uint32_t g = 0; g < count; ++g) {
            pc::append_utf8(unicode_of(static_cast<int>(g)), s);
            s.push_back('\xff');
        }
    }
    return s;
}

bool write_gzip(const std::string& path, const std::string& bytes) {
    gzFile f = gzopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const int written = gzwrite(f, bytes.data(), static_cast<unsigned>(bytes.size()));
    return gzclose(f) == Z_OK && written == static_cast<int>(bytes.size());
}

}  // namespace pctest
