// Loading the 8 x 16 console font: the system's own, and damaged or unsuitable files.
#include <gtest/gtest.h>

#include <array>
#include <fstream>

#include "pc/cp437.h"
#include "pc/font.h"
#include "psf_builder.h"
#include "support/case_name.h"
#include "support/program_run.h"

namespace {

// Glyph c has every row equal to c, so each glyph can be told from every other.
std::uint8_t row_is_code(int c, int) { return static_cast<std::uint8_t>(c); }

class Font : public ::testing::Test {
protected:
    void SetUp() override { pc::unload_font(); }
    void TearDown() override { pc::unload_font(); }

    std::string put(const std::string& name, const std::string& bytes) const {
        dir.write(name, bytes);
        return (dir.path() / name).string();
    }
    qbtest::TempDir dir;
};

TEST_F(Font, SystemFontIsInCp437Order) {
    std::string message;
    ASSERT_TRUE(pc::load_font(message)) << message;
    EXPECT_TRUE(message.empty());
    const std::uint8_t* block = pc::glyph(0xDB);  // full block
    for (int r = 0; r < 16; ++r) EXPECT_EQ(block[r], 0xFF) << "row " << r;
    const std::uint8_t* line = pc::glyph(0xC4);  // horizontal box line: one full row, the rest empty
    int full = 0, empty = 0;
    for (int r = 0; r < 16; ++r) {
        full += line[r] == 0xFF;
        empty += line[r] == 0;
    }
    EXPECT_EQ(full, 1);
    EXPECT_EQ(empty, 15);
    const std::uint8_t* vertical = pc::glyph(0xB3);  // vertical box line: the same bits in every row
    for (int r = 1; r < 16; ++r) EXPECT_EQ(vertical[r], vertical[0]);
    EXPECT_NE(vertical[0], 0);
    for (int r = 0; r < 16; ++r) EXPECT_EQ(pc::glyph(' ')[r], 0);
}

TEST_F(Font, LoadsOnce) {
    std::string message;
    ASSERT_TRUE(pc::load_font_from(put("f.psf", pctest::psf1_font(row_is_code)), message)) << message;
    EXPECT_TRUE(pc::load_font(message));  // already loaded: the test font stays
    EXPECT_EQ(pc::glyph(0xDB)[0], 0xDB);
}

TEST_F(Font, Psf1Plain) {
    std::string message;
    ASSERT_TRUE(pc::load_font_from(put("f.psf", pctest::psf1_font(row_is_code)), message)) << message;
    EXPECT_TRUE(pc::font_loaded());
    EXPECT_EQ(pc::glyph(0x41)[0], 0x41);
    EXPECT_EQ(pc::glyph(0xFF)[15], 0xFF);
}

TEST_F(Font, Psf2Gzipped) {
    const std::string path = (dir.path() / "f.psf.gz").string();
    ASSERT_TRUE(pctest::write_gzip(path, pctest::psf2_font(row_is_code, 256)));
    std::string message;
    ASSERT_TRUE(pc::load_font_from(path, message)) << message;
    EXPECT_EQ(pc::glyph(0x7F)[3], 0x7F);
}

TEST_F(Font, UnicodeTableDecidesWhereACharacterIsTaken) {
    // Glyphs 0x41 and 0xDB swapped: the table says which holds the full block.
    const auto unicode_of = [](int g) {
        if (g == 0x41) return pc::cp437_to_unicode(0xDB);
        if (g == 0xDB) return pc::cp437_to_unicode(0x41);
        return g < 256 ? pc::cp437_to_unicode(static_cast<std::uint8_t>(g)) : char32_t{0xE000};
    };
    std::string message;
    ASSERT_TRUE(pc::load_font_from(put("f.psfu", pctest::psf2_font(row_is_code, 512, unicode_of)), message));
    EXPECT_EQ(pc::glyph(0xDB)[0], 0x41);
    EXPECT_EQ(pc::glyph(0x41)[0], 0xDB);
    EXPECT_EQ(pc::glyph(0xC4)[0], 0xC4);
}

std::string with_u32(std::string font, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) font[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return font;
}

struct BadFont {
    const char* name;
    std::string bytes;
    const char* why;  // part of the message
};

std::ostream& operator<<(std::ostream& os, const BadFont& b) { return os << b.name; }

const std::string kPsf1 = pctest::psf1_font(row_is_code);
const std::string kPsf2 = pctest::psf2_font(row_is_code, 256);

class BadFonts : public Font, public ::testing::WithParamInterface<BadFont> {};

TEST_P(BadFonts, AreRefusedAndTheLoadedFontStays) {
    std::string message;
    ASSERT_TRUE(pc::load_font_from(put("good.psf", pctest::psf1_font([](int, int) { return 0x5A; })), message));
    const std::string path = put("bad.psf", GetParam().bytes);
    EXPECT_FALSE(pc::load_font_from(path, message));
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().why), std::string::npos) << message;
    EXPECT_TRUE(pc::font_loaded());
    EXPECT_EQ(pc::glyph(0xDB)[0], 0x5A);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadFonts,
    ::testing::Values(BadFont{"Empty", "", "not a PSF"}, BadFont{"Garbage", std::string(5000, 'x'), "not a PSF"},
                      BadFont{"Psf1HeaderOnly", kPsf1.substr(0, 4), "truncated"},
                      BadFont{"Psf1OneByteShort", kPsf1.substr(0, kPsf1.size() - 1), "truncated"},
                      BadFont{"Psf1EightLinesHigh", std::string("\x36\x04\x00\x08", 4) + std::string(2048, '\0'),
                              "8 x 8"},
                      BadFont{"Psf2ShortHeader", kPsf2.substr(0, 31), "not a PSF"},
                      BadFont{"Psf2HugeGlyphCount", with_u32(kPsf2, 16, 0xFFFFFFFFu), "truncated"},
                      BadFont{"Psf2HeaderSizePastTheEnd", with_u32(kPsf2, 8, 0xFFFFFF00u), "truncated"},
                      BadFont{"Psf2HeaderSizeTooSmall", with_u32(kPsf2, 8, 4), "damaged"},
                      BadFont{"Psf2TooFewGlyphs", pctest::psf2_font(row_is_code, 128), "fewer than 256"},
                      BadFont{"Psf2Wide", with_u32(with_u32(kPsf2, 20, 32), 28, 16), "16 x 16"}),
    qbtest::ByName{});

TEST_F(Font, TruncatedGzipIsRefused) {
    const std::string path = (dir.path() / "whole.psf.gz").string();
    ASSERT_TRUE(pctest::write_gzip(path, kPsf1));
    std::ifstream in(path, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string message;
    EXPECT_FALSE(pc::load_font_from(put("cut.psf.gz", whole.substr(0, whole.size() / 2)), message));
    EXPECT_FALSE(message.empty());
    EXPECT_FALSE(pc::font_loaded());
}

TEST_F(Font, MissingFileSaysWhy) {
    std::string message;
    EXPECT_FALSE(pc::load_font_from((dir.path() / "none.psf").string(), message));
    EXPECT_NE(message.find("cannot read"), std::string::npos) << message;
    EXPECT_NE(message.find("No such file"), std::string::npos) << message;
}

TEST_F(Font, UnloadedFontHasBlankGlyphs) {
    for (int r = 0; r < 16; ++r) EXPECT_EQ(pc::glyph(0xDB)[r], 0);
}

TEST_F(Font, NoFontInTheFoldersNamesThePackageToInstall) {
    std::string message;
    EXPECT_FALSE(pc::load_font_from_dirs({dir.path().string()}, message));
    EXPECT_NE(message.find("default8x16"), std::string::npos) << message;
    EXPECT_NE(message.find(dir.path().string()), std::string::npos) << message;
    EXPECT_NE(message.find("install the package console-data"), std::string::npos) << message;
}

TEST_F(Font, DamagedFontInTheFoldersIsNamedAndTheNextPlaceTried) {
    qbtest::TempDir second;
    dir.write("default8x16.psf.gz", "not a font");
    second.write("default8x16.psf", pctest::psf1_font(row_is_code));
    std::string message;
    EXPECT_FALSE(pc::load_font_from_dirs({dir.path().string()}, message));
    EXPECT_NE(message.find("default8x16.psf.gz: not a PSF console font"), std::string::npos) << message;
    EXPECT_TRUE(pc::load_font_from_dirs({dir.path().string(), second.path().string()}, message)) << message;
    EXPECT_EQ(pc::glyph(0x99)[0], 0x99);
}

}  // namespace
