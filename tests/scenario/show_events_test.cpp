// What the game tells the frontend, as the scripted frontend logs it: questions, buzz entries
// (ties marked), verdicts, scores and buzzer owners.
#include <gtest/gtest.h>

#include "scenario_support.h"

namespace {

using scenario::count;
using scenario::events;
using scenario::Game;

const std::string kMedia = "UNLOCKED = UNLOCKED.BIN\nCORRECTLY = CORRECT.BIN\nINCORRECTLY = WRONG.BIN\n";

std::vector<std::string> told(const std::string& log) {
    return events(log, {"question", "buzz", "verdict", "score", "owner"});
}

TEST(ShowEvents, RegistrationQuestionsBuzzesVerdictsAndScores) {
    Game game("PLAYER 1 = P1.BIN\nPLAYER 2 = P2.BIN\nGAME = UNLOCKED\n" + kMedia);
    const auto r = game.run(
        "100 press 1\n150 release 1\n"  // player 1 claims button 1
        "300 press 3\n350 release 3\n"  // player 2 claims button 3
        "500 press 3\n520 press 1\n560 release 3\n570 release 1\n"
        "700 key w\n800 type -50\n850 key Enter\n870 key Enter\n"      // player 2 wrong, 50 off; the board
        "900 key c\n1000 type +100\n1050 key Enter\n1100 key Enter\n"  // player 1 right; the board
        "1300 key Esc\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(told(r.log), (std::vector<std::string>{// a claim is a buzz of a button nobody owns yet, then its owner
                                                     "buzz 0 1", "owner 1 1", "buzz 0 1", "owner 3 2", "question 1",
                                                     "buzz 2 1", "buzz 1 2", "verdict 2 incorrect", "score 2 -50 -50",
                                                     "verdict 1 correct", "score 1 100 100", "question 2"}));
}

TEST(ShowEvents, LearnNoGivesEveryButtonItsOwnerAtStart) {
    Game game("PLAYER 1 = P1.BIN\nPLAYER 3 = P3.BIN\nLEARN = NO\nGAME = UNLOCKED\n" + kMedia);
    const auto r = game.run("200 key Esc\n");
    EXPECT_EQ(told(r.log),
              (std::vector<std::string>{"owner 1 1", "owner 2 2", "owner 3 3", "owner 4 4", "question 1"}));
}

TEST(ShowEvents, PressesOfOneSampleAreMarkedAsATie) {
    Game game("PLAYER 1 = P1.BIN\nPLAYER 2 = P2.BIN\nLEARN = NO\nGAME = UNLOCKED\n" + kMedia);
    const auto r = game.run("100 press 1\n100 press 2\n200 press 3\n300 key Esc\n");
    const auto buzzes = events(r.log, {"buzz"});
    ASSERT_EQ(buzzes.size(), 3u);
    // Which of the two comes first is the tie-break's; both are marked, the later press is not.
    EXPECT_EQ(count(buzzes, "buzz 1 1 tie") + count(buzzes, "buzz 2 1 tie"), 1);
    EXPECT_EQ(count(buzzes, "buzz 1 2 tie") + count(buzzes, "buzz 2 2 tie"), 1);
    EXPECT_EQ(buzzes[2], "buzz 3 3");
}

TEST(ShowEvents, AReversedVerdictIsToldAgain) {
    Game game("PLAYER 1 = P1.BIN\nLEARN = NO\nGAME = UNLOCKED\n" + kMedia);
    const auto r = game.run(
        "100 press 1\n150 release 1\n"
        "300 key c\n450 key Delete\n"  // reversed during score entry
        "500 type 30\n550 key Enter\n700 key Esc\n");
    EXPECT_EQ(events(r.log, {"verdict", "score"}),
              (std::vector<std::string>{"verdict 1 correct", "verdict 1 incorrect", "score 1 -30 -30"}));
}

}  // namespace
