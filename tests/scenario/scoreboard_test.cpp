// The scoreboard as the host sees it: a snapshot of the 40-column screen.
#include <gtest/gtest.h>

#include "scenario_support.h"

namespace {

using scenario::Game;

// A 40-column row with text centred, the odd blank on the right.
std::string centred(const std::string& text) {
    const std::size_t left = (40 - text.size()) / 2;
    return std::string(left, ' ') + text + std::string(40 - text.size() - left, ' ');
}

// Without registration all four buttons have owners, so all four contestants are listed, a name
// where NAME gave one and the default otherwise.
TEST(Scoreboard, ListsEveryOwnerWithNamesAndSignedScores) {
    Game game(
        "GAME = UNLOCKED\nLEARN = NO\nPLAYER 1 = P1.BIN\nPLAYER 2 = P2.BIN\nNAME 2 = \"Bob\"\n"
        "INCORRECTLY = WRONG.BIN\n");
    const auto r = game.run(
        "100 press 1\n150 release 1\n200 key w\n300 type -5\n400 key Enter\n"
        "500 snap board\n600 key Esc\n700 key Esc\n");
    EXPECT_EQ(r.status, 0);
    const auto rows = game.snapshot_rows("board");
    ASSERT_EQ(rows.size(), 25u);
    std::vector<std::string> expected(25, std::string(40, ' '));
    expected[1] = centred("***   SCORE BOARD   ***");
    expected[5] = centred("Player One");
    expected[7] = centred("-5");
    expected[10] = centred("Bob");
    expected[12] = centred("0");
    expected[15] = centred("Player Three");
    expected[17] = centred("0");
    expected[20] = centred("Player Four");
    expected[22] = centred("0");
    EXPECT_EQ(rows, expected);
}

// Registration: only the two contestants who claimed a button are listed.
TEST(Scoreboard, ListsOnlyContestantsWhoOwnAButton) {
    Game game(
        "GAME = UNLOCKED\nPLAYER 2 = P2.BIN\nPLAYER 4 = P4.BIN\nCORRECTLY = CORRECT.BIN\n"
        "SCOREBOARD = ALWAYS\n");
    const auto r = game.run(
        "100 press 2\n150 release 2\n300 press 1\n350 release 1\n"
        "500 press 1\n550 release 1\n600 key c\n700 type 70\n800 key Enter\n"
        "900 snap board\n1000 key Esc\n1100 key Esc\n");
    const auto rows = game.snapshot_rows("board");
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[5], centred("Player Two"));
    EXPECT_EQ(rows[7], centred("0"));
    EXPECT_EQ(rows[10], centred("Player Four"));
    EXPECT_EQ(rows[12], centred("70"));
    EXPECT_EQ(rows[15], std::string(40, ' '));
}

// A UTF-8 name shows in the code page's letters, centred by the characters shown (the snapshot
// writes the cells back as UTF-8).
TEST(Scoreboard, ShowsAUtf8NameInTheCodePagesLetters) {
    Game game(
        "GAME = UNLOCKED\nLEARN = NO\nPLAYER 1 = P1.BIN\nNAME 1 = \"Zo\xC3\xAB M\xC3\xBCller\"\n"
        "CORRECTLY = CORRECT.BIN\n");
    game.run(
        "100 press 1\n150 release 1\n200 key c\n300 type +5\n400 key Enter\n500 snap board\n"
        "600 key Esc\n700 key Esc\n");
    const auto rows = game.snapshot_rows("board");
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[5], std::string(15, ' ') + "Zo\xC3\xAB M\xC3\xBCller" + std::string(15, ' '));
}

}  // namespace
