// Outside text (UTF-8) into the host view's CP437 cells.
#include <gtest/gtest.h>

#include "frontend/host_view/cp437_text.h"
#include "support/case_name.h"

namespace {

struct TextCase {
    const char* name;
    const char* utf8;
    const char* cp437;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class Cp437Text : public ::testing::TestWithParam<TextCase> {};

TEST_P(Cp437Text, EachCharacterIsItsGlyphOrAQuestionMark) {
    EXPECT_EQ(host_view::utf8_to_cp437(GetParam().utf8), GetParam().cp437);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Cp437Text,
    ::testing::Values(TextCase{"ascii", "USB Gamepad 2", "USB Gamepad 2"},
                      TextCase{"accented", "Zo\u00EB \u00C7a", "Zo\x89 \x80" "a"},
                      TextCase{"box_and_greek", "\u2500\u03B1\u00B0", "\xC4\xE0\xF8"},
                      TextCase{"no_glyph", "\u20AC5", "?5"},
                      TextCase{"four_bytes", "a\U0001F600b", "a?b"},
                      TextCase{"control", "a\tb", "a?b"},
                      TextCase{"bad_lead", "\xFF" "a", "?a"},
                      TextCase{"cut_short", "a\xC3", "a?"},
                      TextCase{"bad_continuation", "\xC3" "a", "?a"},
                      TextCase{"overlong", "\xE0\x80\xAF", "???"},
                      TextCase{"surrogate", "\xED\xA0\x80", "???"}),
    qbtest::ByName{});

}  // namespace
