// ASCII case folding: the letters and nothing else, whatever the locale. Text for a terminal:
// whatever a device calls itself, no byte of it reaches the terminal as a control character.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "pc/ascii.h"

namespace {

struct FoldCase {
    const char* name;
    int code;
    int upper;
    int lower;
};
void PrintTo(const FoldCase& c, std::ostream* os) { *os << c.name; }

class AsciiFold : public ::testing::TestWithParam<FoldCase> {};

TEST_P(AsciiFold, ChangesOnlyTheAsciiLetters) {
    const FoldCase& c = GetParam();
    EXPECT_EQ(pc::ascii_upper(c.code), c.upper);
    EXPECT_EQ(pc::ascii_lower(c.code), c.lower);
    if (c.code < 256) {
        // The same as a char, where bytes above 127 are negative.
        const auto byte = static_cast<char>(c.code);
        EXPECT_EQ(pc::ascii_upper(byte), static_cast<char>(c.upper));
        EXPECT_EQ(pc::ascii_lower(byte), static_cast<char>(c.lower));
    }
}

// The neighbours of each letter range catch a range off by one.
INSTANTIATE_TEST_SUITE_P(
    Codes, AsciiFold,
    ::testing::Values(FoldCase{"first_lower", 'a', 'A', 'a'}, FoldCase{"last_lower", 'z', 'Z', 'z'},
                      FoldCase{"first_upper", 'A', 'A', 'a'}, FoldCase{"last_upper", 'Z', 'Z', 'z'},
                      FoldCase{"before_upper", '@', '@', '@'}, FoldCase{"after_upper", '[', '[', '['},
                      FoldCase{"before_lower", '`', '`', '`'}, FoldCase{"after_lower", '{', '{', '{'},
                      FoldCase{"digit", '7', '7', '7'},
                      FoldCase{"code_page_letter", 0x84, 0x84, 0x84},  // a with diaeresis
                      FoldCase{"code_page_upper", 0x8E, 0x8E, 0x8E},   // A with diaeresis
                      FoldCase{"extended_key", 0x100 + 'a', 0x100 + 'a', 0x100 + 'a'}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(TerminalText, ControlCharactersBecomeQuestionMarksAndTheRestStays) {
    // A title-setting sequence, a clear screen, DEL; then UTF-8 letters, which stay as they are.
    EXPECT_EQ(pc::terminal_text("Pad\x1b]0;owned\x07 \x1b[2J\x7f!"), "Pad?]0;owned? ?[2J?!");
    EXPECT_EQ(pc::terminal_text("Bu\xc3\x9f-Set\tA\nB"), "Bu\xc3\x9f-Set?A?B");
    EXPECT_EQ(pc::terminal_text(std::string("a\0b", 3)), "a?b");
}

}  // namespace
