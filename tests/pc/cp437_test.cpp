// UTF-8 texts brought into the PC's code page: what converts, what is left as CP437 bytes.
#include <gtest/gtest.h>

#include <string>

#include "pc/cp437.h"

namespace {

struct TextCase {
    const char* name;
    std::string text;
    std::string shown;
};

std::ostream& operator<<(std::ostream& os, const TextCase& c) { return os << c.name; }

class TextToCp437 : public testing::TestWithParam<TextCase> {};

TEST_P(TextToCp437, ShowsWhatTheTextMeans) { EXPECT_EQ(pc::text_to_cp437(GetParam().text), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(
    Cases, TextToCp437,
    testing::Values(TextCase{"Ascii", "Ann Lee", "Ann Lee"}, TextCase{"Empty", "", ""},
                    TextCase{"TwoByteLetters", "Zo\xC3\xAB M\xC3\xBCller", "Zo\x89 M\x81ller"},
                    TextCase{"ThreeByteGraphics", "\xE2\x98\xBA \xE2\x99\xA5 \xE2\x96\x88", "\x01 \x03 \xDB"},
                    TextCase{"NoBreakSpace",
                             "a\xC2\xA0"
                             "b",
                             "a\xFF"
                             "b"},
                    TextCase{"HouseIs127", "\xE2\x8C\x82", "\x7F"},
                    TextCase{"LetterTheCodePageLacks", "\xC5\x81ukasz", "?ukasz"},
                    TextCase{"FourByteCharacter", "x\xF0\x9F\x98\x80y", "x?y"},
                    // Not UTF-8: taken as the CP437 bytes they are, as before.
                    TextCase{"Cp437Bytes", "Zo\x89 M\x81ller", "Zo\x89 M\x81ller"},
                    TextCase{"CutOffSequence", "Zo\xC3", "Zo\xC3"},
                    TextCase{"StrayContinuation",
                             "\xAB"
                             "c\xC3\xAB",
                             "\xAB"
                             "c\xC3\xAB"},
                    TextCase{"Overlong", "\xC0\xAF\xC3\xAB", "\xC0\xAF\xC3\xAB"},
                    TextCase{"OverlongThreeBytes", "\xE0\x80\xAF\xC3\xAB", "\xE0\x80\xAF\xC3\xAB"},
                    TextCase{"Surrogate", "\xED\xA0\x80\xC3\xAB", "\xED\xA0\x80\xC3\xAB"},
                    TextCase{"PastTheLastCodePoint", "\xF4\x90\x80\x80\xC3\xAB", "\xF4\x90\x80\x80\xC3\xAB"}),
    [](const testing::TestParamInfo<TextCase>& p) { return std::string(p.param.name); });

// Every character the code page shows comes back to its own byte (byte 0 is a blank cell and shows
// as a space).
TEST(Cp437, EveryCharacterOfTheCodePageComesBackToItsByte) {
    for (int byte = 1; byte < 256; ++byte) {
        std::string utf8;
        pc::append_cp437_utf8(static_cast<std::uint8_t>(byte), utf8);
        EXPECT_EQ(pc::text_to_cp437(utf8), std::string(1, static_cast<char>(byte))) << "byte " << byte;
    }
}

}  // namespace
