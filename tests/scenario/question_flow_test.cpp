// The question loop played through the real program: buzz-ins, gates, ties, verdicts, outcomes.
#include <gtest/gtest.h>

#include "scenario_support.h"

namespace {

using scenario::count;
using scenario::events;
using scenario::Game;
using scenario::in_order;

// Event media for every outcome; contestants own button n (no registration).
const std::string kEventMedia =
    "LOCKED = LOCKED.BIN\nUNLOCKED = UNLOCKED.BIN\nHANDSOFF = HANDSOFF.BIN\nCORRECTLY = CORRECT.BIN\n"
    "INCORRECTLY = WRONG.BIN\nUNANSWERED = UNANSW.BIN\nALLWRONG = ALLWRONG.BIN\nNOANSWER = NOANSWER.BIN\n";
const std::string kTwoPlayers = "PLAYER 1 = P1.BIN\nPLAYER 2 = P2.BIN\nLEARN = NO\n" + kEventMedia;
const std::string kThreePlayers = kTwoPlayers + "PLAYER 3 = P3.BIN\n";

std::vector<std::string> signals(const std::string& log) { return events(log, {"tone", "leds", "open"}); }

// Players 1 and 2 claim buttons 1 and 3; player 2 buzzes in on button 3, is judged correct and
// scored with a sign, the scoreboard follows, and the next question starts locked.
TEST(RoadOfOneBuzzIn, FromButtonToScoreboardToNextQuestion) {
    Game game("PLAYER 1 = P1.BIN\nPLAYER 2 = P2.BIN\n" + kEventMedia);
    const auto r = game.run(
        "100 press 1\n150 release 1\n"  // player 1 claims button 1
        "300 press 3\n350 release 3\n"  // player 2 claims button 3
        "500 key x\n"                   // the host opens the question
        "600 press 3\n650 release 3\n"
        "700 key c\n"
        "800 type +100\n900 key Enter\n950 snap board\n"
        "1000 key Enter\n"
        "1100 key Esc\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(signals(r.log), (std::vector<std::string>{// registration
                                                        "open P1.BIN ok", "leds 7", "tone 1000", "tone off", "leds 0",
                                                        "open P2.BIN ok", "leds 7", "tone 1000", "tone off",
                                                        // the question: locked, opened, the buzz, the verdict
                                                        "open LOCKED.BIN ok", "leds 0", "open UNLOCKED.BIN ok",
                                                        "tone 1000", "open P2.BIN ok", "tone off", "leds 2",
                                                        "tone 5000", "open CORRECT.BIN ok", "tone off",
                                                        // the next question
                                                        "open LOCKED.BIN ok", "leds 0"}));
    // The sign showed the scoreboard: 40 columns, blue border, black again when it ends.
    EXPECT_TRUE(in_order(events(r.log, {"tone", "mode", "border", "snap"}),
                         {"tone 5000", "mode 0", "border 1", "snap board", "border 0", "mode 3"}));
    EXPECT_TRUE(r.log.ends_with(" exit 0\n")) << r.log;
    const auto board = game.snapshot_rows("board");
    ASSERT_EQ(board.size(), 25u);
    EXPECT_NE(board[5].find("Player One"), std::string::npos);
    EXPECT_NE(board[10].find("Player Two"), std::string::npos);
    EXPECT_EQ(board[12].find_first_not_of(' '), board[12].find("100")) << board[12];
}

// Contestant 2 buzzes in and is judged with each verdict key, either case, or a mouse button.
struct VerdictCase {
    const char* name;
    const char* input;  // script verb and argument at 400 ms
    int tone_hz;
};

void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.name; }

class VerdictInput : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(VerdictInput, JudgesWithItsToneAndMedia) {
    const VerdictCase& c = GetParam();
    Game game("GAME = UNLOCKED\n" + kTwoPlayers);
    const auto r = game.run(std::string("100 press 2\n150 release 2\n") +
                            "300 key F1\n310 key Up\n310 key Ins\n310 key PgUp\n"  // scan codes of R and I
                            "320 mouse left down\n320 mouse right down\n"          // both together: ignored
                            "330 mouse left up\n330 mouse right up\n"
                            "400 " +
                            c.input +
                            "\n450 mouse left up\n451 mouse right up\n"
                            "500 key Enter\n600 key Esc\n");
    const std::string media = c.tone_hz == 5000 ? "open CORRECT.BIN ok" : "open WRONG.BIN ok";
    const auto log = signals(r.log);
    EXPECT_TRUE(in_order(log, {"open P2.BIN ok", "leds 2", "tone " + std::to_string(c.tone_hz), media, "tone off"}));
    EXPECT_EQ(scenario::time_of(r.log, "tone " + std::to_string(c.tone_hz)) / 100, 4)
        << "judged only at 400 ms: F1, Up and both buttons mean nothing";
    EXPECT_EQ(r.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Judge, VerdictInput,
                         ::testing::Values(VerdictCase{"LowercaseC", "key c", 5000}, VerdictCase{"R", "key R", 5000},
                                           VerdictCase{"T", "key t", 5000}, VerdictCase{"Y", "key Y", 5000},
                                           VerdictCase{"F", "key f", 37}, VerdictCase{"I", "key I", 37},
                                           VerdictCase{"N", "key n", 37}, VerdictCase{"W", "key W", 37},
                                           VerdictCase{"LeftButton", "mouse left down", 5000},
                                           VerdictCase{"RightButton", "mouse right down", 37}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Gate, LockedIgnoresPressesAndOpensOnAKey) {
    Game game("GAME = LOCKED\n" + kTwoPlayers);
    const auto r = game.run("100 press 1\n150 release 1\n200 key x\n300 key Esc\n");
    EXPECT_EQ(signals(r.log), (std::vector<std::string>{"open LOCKED.BIN ok", "open UNLOCKED.BIN ok"}));
    EXPECT_EQ(r.status, 0);
}

TEST(Gate, LockedOpensOnBothMouseButtons) {
    Game game("GAME = LOCKED\n" + kTwoPlayers);
    const auto r = game.run(
        "100 mouse left down\n101 mouse right down\n150 mouse left up\n151 mouse right up\n"
        "300 press 2\n350 release 2\n400 key Esc\n");
    EXPECT_EQ(signals(r.log),
              (std::vector<std::string>{"open LOCKED.BIN ok", "open UNLOCKED.BIN ok", "tone 1000", "open P2.BIN ok",
                                        "tone off", "leds 2", "leds 0"}));  // the exit darkens them
    EXPECT_GE(scenario::time_of(r.log, "open UNLOCKED.BIN ok"), 151) << "opened once the buttons are up";
}

TEST(Gate, UnlockedHasNoLockedScreen) {
    Game game("GAME = UNLOCKED\n" + kTwoPlayers);
    const auto r = game.run("100 press 1\n150 release 1\n200 key c\n300 key Enter\n400 key Esc\n");
    EXPECT_EQ(signals(r.log), (std::vector<std::string>{"open UNLOCKED.BIN ok", "tone 1000", "open P1.BIN ok",
                                                        "tone off", "leds 1", "tone 5000", "open CORRECT.BIN ok",
                                                        "tone off", "leds 0", "open UNLOCKED.BIN ok"}));
}

TEST(Gate, HandsOffWarnsAHeldButtonThenLocksAgain) {
    Game game("GAME = HANDSOFF\n" + kTwoPlayers);
    const auto r = game.run("100 press 2\n300 key x\n400 release 2\n500 key Esc\n");
    // The host's key waits while the button is held, then opens the lock shown again.
    EXPECT_EQ(signals(r.log), (std::vector<std::string>{"open LOCKED.BIN ok", "tone 500", "open HANDSOFF.BIN ok",
                                                        "tone off", "open LOCKED.BIN ok", "open UNLOCKED.BIN ok"}));
    EXPECT_EQ(scenario::time_of(r.log, "tone off"), 400);
    EXPECT_EQ(r.status, 0);
}

// Button 1 opens the first question alone, so it is the quicker of buttons 1 and 2 when both come
// in the same sample of the second question. The second in line is judged at once after a wrong
// answer from the first, without the unanswered screen.
struct TieCase {
    const char* name;
    const char* tiebreaker;
    const char* first;  // the media of the first in line
    const char* second;
};

void PrintTo(const TieCase& c, std::ostream* os) { *os << c.name; }

class TieBreak : public ::testing::TestWithParam<TieCase> {};

TEST_P(TieBreak, OrdersTheTieAndJudgesTheNextAtOnce) {
    const TieCase& c = GetParam();
    Game game(std::string("GAME = UNLOCKED\nTIEBREAKER = ") + c.tiebreaker + "\n" + kThreePlayers);
    const auto r = game.run(
        "100 press 1\n150 release 1\n200 key c\n300 key Enter\n"    // question 1
        "400 press 1\n400 press 2\n450 release 1\n450 release 2\n"  // question 2: a tie
        "500 key w\n600 key Enter\n700 key c\n800 key Enter\n900 key Esc\n");
    const auto log = signals(r.log);
    EXPECT_TRUE(in_order(log, {"tone 5000", "open UNLOCKED.BIN ok", "open " + std::string(c.first) + " ok", "tone 37",
                               "open WRONG.BIN ok", "tone off", "leds 0", "tone 1000",
                               "open " + std::string(c.second) + " ok", "tone off", "tone 5000"}));
    EXPECT_EQ(count(log, "open UNANSW.BIN ok"), 0);
}

INSTANTIATE_TEST_SUITE_P(Arbitration, TieBreak,
                         ::testing::Values(TieCase{"Quickest", "QUICKEST", "P1.BIN", "P2.BIN"},
                                           TieCase{"Slowest", "SLOWEST", "P2.BIN", "P1.BIN"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(TieBreakRandomly, JudgesBothInSomeOrder) {
    Game game("GAME = UNLOCKED\n" + kThreePlayers);
    const auto r = game.run(
        "100 press 1\n100 press 2\n150 release 1\n150 release 2\n"
        "200 key w\n300 key Enter\n400 key w\n500 key Enter\n600 key Esc\n");
    const auto log = signals(r.log);
    EXPECT_EQ(count(log, "open P1.BIN ok") + count(log, "open P2.BIN ok"), 2);
    EXPECT_EQ(count(log, "open P1.BIN ok"), 1);
    // Unanswered only after the second wrong answer, when nobody is waiting.
    EXPECT_EQ(count(log, "open UNANSW.BIN ok"), 1);
    EXPECT_TRUE(in_order(log, {"open WRONG.BIN ok", "open WRONG.BIN ok", "open UNANSW.BIN ok"}));
}

TEST(AllWrong, ThreeWrongAnswersShowTheAllWrongScreen) {
    Game game("GAME = UNLOCKED\n" + kThreePlayers);
    const auto r = game.run(
        "100 press 1\n150 release 1\n200 key w\n300 key Enter\n"
        "400 press 3\n450 release 3\n500 key i\n600 key Enter\n"
        "700 press 2\n750 release 2\n800 key n\n900 key Enter\n"
        "1000 key x\n1100 key Esc\n");
    EXPECT_EQ(signals(r.log), (std::vector<std::string>{"open UNLOCKED.BIN ok",
                                                        "tone 1000",
                                                        "open P1.BIN ok",
                                                        "tone off",
                                                        "leds 1",
                                                        "tone 37",
                                                        "open WRONG.BIN ok",
                                                        "tone off",
                                                        "open UNANSW.BIN ok",
                                                        "leds 0",
                                                        "tone 1000",
                                                        "open P3.BIN ok",
                                                        "tone off",
                                                        "leds 3",
                                                        "tone 37",
                                                        "open WRONG.BIN ok",
                                                        "tone off",
                                                        "open UNANSW.BIN ok",
                                                        "leds 0",
                                                        "tone 1000",
                                                        "open P2.BIN ok",
                                                        "tone off",
                                                        "leds 2",
                                                        "tone 37",
                                                        "open WRONG.BIN ok",
                                                        "tone off",
                                                        "open ALLWRONG.BIN ok",
                                                        "leds 0",
                                                        "open UNLOCKED.BIN ok"}));
}

TEST(AllWrong, EmptyListStartsTheNextQuestionAtOnce) {
    Game game("GAME = UNLOCKED\nPLAYER 1 = P1.BIN\nLEARN = NO\nINCORRECTLY = WRONG.BIN\nUNLOCKED = UNLOCKED.BIN\n");
    const auto r = game.run("100 press 4\n150 release 4\n200 key w\n300 key Enter\n400 key Esc\n");
    // Contestant 4 owns button 4 without media: tone and LEDs only. One wrong answer is all of them.
    EXPECT_EQ(signals(r.log),
              (std::vector<std::string>{"open UNLOCKED.BIN ok", "tone 1000", "tone off", "leds 4", "tone 37",
                                        "open WRONG.BIN ok", "tone off", "leds 0", "open UNLOCKED.BIN ok"}));
    const auto opened = scenario::times_of(r.log, "open UNLOCKED.BIN ok");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1] / 100, 3) << "at once after the Enter";
}

TEST(NoAnswer, AKeyDuringTheRaceEndsTheQuestion) {
    Game game(kTwoPlayers);
    const auto r = game.run("100 key x\n200 key space\n300 press 1\n350 release 1\n400 key x\n500 key Esc\n");
    EXPECT_EQ(signals(r.log), (std::vector<std::string>{"open LOCKED.BIN ok", "open UNLOCKED.BIN ok",
                                                        "open NOANSWER.BIN ok", "open LOCKED.BIN ok"}))
        << "the press after the no-answer is ignored";
    EXPECT_EQ(r.status, 0);
}

TEST(NoAnswer, BothMouseButtonsEndTheRace) {
    Game game("GAME = UNLOCKED\n" + kTwoPlayers);
    const auto r = game.run("100 mouse middle down\n150 mouse middle up\n300 key x\n400 key Esc\n");
    EXPECT_EQ(signals(r.log),
              (std::vector<std::string>{"open UNLOCKED.BIN ok", "open NOANSWER.BIN ok", "open UNLOCKED.BIN ok"}));
}

TEST(NoAnswer, EscapeWhileItsScreenIsUpEndsTheGame) {
    Game game("GAME = UNLOCKED\nCREDITS = CREDITS.BIN\n" + kTwoPlayers);
    const auto r = game.run("100 key x\n200 key Esc\n300 key Esc\n");
    EXPECT_EQ(signals(r.log),
              (std::vector<std::string>{"open UNLOCKED.BIN ok", "open NOANSWER.BIN ok", "open CREDITS.BIN ok"}));
    EXPECT_EQ(r.status, 0);
}

TEST(NoAnswer, EmptyListStartsTheNextQuestionAtOnce) {
    Game game("GAME = UNLOCKED\nPLAYER 1 = P1.BIN\nLEARN = NO\nUNLOCKED = UNLOCKED.BIN\n");
    const auto r = game.run("100 key x\n200 key Esc\n");
    EXPECT_EQ(signals(r.log), (std::vector<std::string>{"open UNLOCKED.BIN ok", "open UNLOCKED.BIN ok"}));
    const auto opened = scenario::times_of(r.log, "open UNLOCKED.BIN ok");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1] / 100, 1) << "at once after the key";
}

// While the host holds both mouse buttons during judging (an input that means nothing there), the
// loop does not run the poll step: only the timer tick records port changes, and 100 of them fill
// the ring until it reads empty, so contestant 2's press, the first of them, is never ordered.
TEST(Judge, BothMouseButtonsHeldLeaveThePortToTheTick) {
    Game game("GAME = UNLOCKED\n" + kThreePlayers);
    std::string script =
        "100 press 1\n150 release 1\n"
        "200 mouse left down\n200 mouse right down\n"
        "300 press 2\n";
    // 99 more changes, one a tick: button 3 down, up, ..., down.
    for (int i = 0; i < 99; ++i) script += std::to_string(400 + 60 * i) + (i % 2 == 0 ? " press 3\n" : " release 3\n");
    script += "6500 mouse left up\n6500 mouse right up\n6600 key w\n6700 key Enter\n6800 key Esc\n";
    const auto r = game.run(script);
    const auto log = signals(r.log);
    EXPECT_TRUE(in_order(log, {"open P1.BIN ok", "tone 37", "open WRONG.BIN ok", "tone off", "open UNANSW.BIN ok"}));
    EXPECT_EQ(count(log, "open P2.BIN ok"), 0);
    EXPECT_EQ(count(log, "open P3.BIN ok"), 0);
}

// With registration on and two contestants, buttons 2 and 4 stay unclaimed.
TEST(UnownedButton, IsDroppedAndTheNextInLineIsJudged) {
    Game game("GAME = UNLOCKED\nPLAYER 1 = P1.BIN\nPLAYER 2 = P2.BIN\n" + kEventMedia);
    const auto r = game.run(
        "100 press 1\n150 release 1\n300 press 3\n350 release 3\n"  // registration: 1 and 3
        "500 press 4\n501 press 3\n550 release 4\n550 release 3\n"  // 4 nobody's, then 3
        "600 key w\n700 key Enter\n"
        "800 press 2\n850 release 2\n"  // nobody's again: dropped
        "900 press 1\n950 release 1\n1000 key w\n1100 key Enter\n1200 key Esc\n");
    const auto log = signals(r.log);
    EXPECT_TRUE(in_order(
        log, {"open UNLOCKED.BIN ok", "tone 1000", "open P2.BIN ok", "tone off", "leds 2", "tone 37",
              "open WRONG.BIN ok", "tone off", "open UNANSW.BIN ok", "leds 0", "tone 1000", "open P1.BIN ok",
              "tone off", "leds 1", "tone 37", "open WRONG.BIN ok", "tone off", "open ALLWRONG.BIN ok", "leds 0"}));
    EXPECT_EQ(count(log, "tone 1000"), 4) << "two at registration, two judged";
}

// Delete in score entry reverses the verdict, either way, as often as the host likes.
TEST(Reversal, DeleteFlipsTheVerdictForTheSameContestant) {
    Game game("GAME = UNLOCKED\n" + kTwoPlayers);
    const auto r = game.run(
        "100 press 2\n150 release 2\n200 key c\n300 key Delete\n400 key Delete\n"
        "500 key Delete\n600 key Enter\n"
        "700 press 1\n750 release 1\n800 key Esc\n");
    EXPECT_EQ(signals(r.log),
              (std::vector<std::string>{
                  "open UNLOCKED.BIN ok", "tone 1000", "open P2.BIN ok", "tone off", "leds 2", "tone 5000",
                  "open CORRECT.BIN ok", "tone off", "tone 37", "open WRONG.BIN ok", "tone off", "tone 5000",
                  "open CORRECT.BIN ok", "tone off", "tone 37", "open WRONG.BIN ok", "tone off",
                  // incorrect in the end: contestant 1 may still buzz in
                  "open UNANSW.BIN ok", "leds 0", "tone 1000", "open P1.BIN ok", "tone off", "leds 1", "leds 0"}));
}

struct TargetCase {
    const char* name;
    const std::string& ini;
    const char* leds;
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class ScoreTarget : public ::testing::TestWithParam<TargetCase> {};

// F1 to F4 choose whom the points go to; the LEDs show that contestant if there is one.
TEST_P(ScoreTarget, FunctionKeysLightTheChosenContestant) {
    const TargetCase& c = GetParam();
    Game game("GAME = UNLOCKED\n" + c.ini);
    const auto r = game.run(
        "100 press 1\n150 release 1\n200 key c\n300 key F3\n400 key F2\n500 key Esc\n"
        "600 key Esc\n");
    EXPECT_TRUE(
        in_order(events(r.log, {"tone", "leds"}), {"leds 1", "tone 5000", "tone off", c.leds, "leds 2", "leds 0"}));
}

INSTANTIATE_TEST_SUITE_P(ScoreEntry, ScoreTarget,
                         ::testing::Values(TargetCase{"ThreePlayers", kThreePlayers, "leds 3"},
                                           TargetCase{"TwoPlayers", kTwoPlayers, "leds 0"}),
                         [](const auto& p) { return std::string(p.param.name); });

// Both mouse buttons end score entry as Enter; score entry waits for their release, so the next
// lock (which has no release wait of its own) does not take the same gesture to open at once.
TEST(ScoreEntryByMouse, TheNextLockWaitsForANewGesture) {
    Game game("GAME = HANDSOFF\n" + kTwoPlayers);
    const auto r = game.run(
        "100 key x\n200 press 1\n250 release 1\n300 key c\n"
        "400 mouse left down\n400 mouse right down\n600 mouse left up\n600 mouse right up\n"
        "800 key x\n900 key Esc\n");
    const auto locked = scenario::times_of(r.log, "open LOCKED.BIN ok");
    const auto opened = scenario::times_of(r.log, "open UNLOCKED.BIN ok");
    ASSERT_EQ(locked.size(), 2u);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(locked[1] / 100, 6) << "score entry ended once the buttons were up";
    EXPECT_EQ(opened[1] / 100, 8) << "opened by the host's key, not by the Enter gesture";
}

TEST(Stop, EndsThroughTheExitRoutinesAsASigtermWould) {
    Game game("GAME = UNLOCKED\n" + kTwoPlayers);
    const auto r = game.run("100 press 1\n150 release 1\n200 stop\n");
    EXPECT_EQ(r.status, 143);
    // The exit routines darken the LEDs and restore the text mode.
    const auto tail = events(r.log, {"leds", "mode", "stopped"});
    ASSERT_GE(tail.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(tail.end() - 2, tail.end()), (std::vector<std::string>{"leds 0", "stopped"}));
}

}  // namespace
