// The scenario script's lines: comments, keys and typed text.
#include <gtest/gtest.h>

#include "frontend/script/script.h"

namespace {

using script::EventKind;

script::Script parse(const std::string& text) {
    script::Script out;
    std::string error;
    EXPECT_TRUE(script::parse_script(text, out, error)) << error;
    return out;
}

TEST(ScriptComments, EndTimedLinesWhateverTheyMention) {
    const auto s = parse("# a type line?\n10 key x   # a type of key\n20 press 2 # type it\n");
    ASSERT_EQ(s.events.size(), 2u);
    EXPECT_EQ(s.events[0].codes, (std::vector<std::uint8_t>{'x'}));
    EXPECT_EQ(s.events[1].kind, EventKind::Press);
    EXPECT_EQ(s.events[1].button, 2);
}

TEST(ScriptComments, TypeLinesKeepEveryCharacter) {
    const auto s = parse("5 type +1 #2 \n");
    ASSERT_EQ(s.events.size(), 1u);
    EXPECT_EQ(s.events[0].codes, (std::vector<std::uint8_t>{'+', '1', ' ', '#', '2', ' '}));
}

TEST(ScriptKeys, NamedKeysGiveTheirDosCodes) {
    const auto s = parse("1 key Delete\n1 key F10\n1 key space\n1 key Esc\n1 key F1\n1 key F5\n");
    ASSERT_EQ(s.events.size(), 6u);
    EXPECT_EQ(s.events[0].codes, (std::vector<std::uint8_t>{0, 0x53}));
    EXPECT_EQ(s.events[1].codes, (std::vector<std::uint8_t>{0, 0x44}));
    EXPECT_EQ(s.events[2].codes, (std::vector<std::uint8_t>{' '}));
    EXPECT_EQ(s.events[3].codes, (std::vector<std::uint8_t>{27}));
    EXPECT_EQ(s.events[4].codes, (std::vector<std::uint8_t>{0, 0x3B}));
    EXPECT_EQ(s.events[5].codes, (std::vector<std::uint8_t>{0, 0x3F}));
}

TEST(ScriptErrors, NameTheLine) {
    script::Script out;
    std::string error;
    EXPECT_FALSE(script::parse_script("10 key x\n5 key y\n", out, error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_FALSE(script::parse_script("10 key x\nport absent\n", out, error));
    EXPECT_FALSE(script::parse_script("10 press 5\n", out, error));
}

// A run lasts until its last line and 60 s more: a time of years would run for weeks.
TEST(ScriptErrors, TimesBeyondAWeekAreRefusedNamingTheLine) {
    script::Script out;
    std::string error;
    EXPECT_TRUE(script::parse_script("604800000 key x\n", out, error)) << error;
    const char* const refused[] = {"604800001 key x\n", "999999999999999 stop\n"};
    for (const char* text : refused) {
        EXPECT_FALSE(script::parse_script(std::string("1 key y\n") + text, out, error)) << text;
        EXPECT_EQ(error.rfind("script line 2: time beyond a week", 0), 0u) << error;
    }
}

}  // namespace
