// The host view as the scripted frontend writes it (NAME.host.txt): the phase and the keys that
// act in it, the buzz order with gaps and tie-breaks, the contestants with their buzzers and
// scores, the buzzer device, the question number and the running time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario_support.h"
#include "support/case_name.h"
#include "support/text_rows.h"

namespace {

using scenario::Game;

constexpr std::size_t kRows = 30;
constexpr std::size_t kColumns = 80;

using qbtest::trimmed;
using qbtest::words;

// The phase's rows (2-7): the headline, a blank row, the keys. Each as its rows trimmed and
// joined by one blank.
constexpr std::size_t kPhaseFirst = 2, kPhaseEnd = 8;
std::string paragraph(const std::vector<std::string>& rows, bool keys) {
    std::string text;
    bool past_blank = false;
    for (std::size_t r = kPhaseFirst; r < kPhaseEnd && r < rows.size(); ++r) {
        const std::string row = trimmed(rows[r]);
        if (row.empty()) {
            past_blank = true;
            continue;
        }
        if (past_blank != keys) continue;
        if (!text.empty()) text += ' ';
        text += row;
    }
    return text;
}
std::string headline(const std::vector<std::string>& rows) { return paragraph(rows, false); }
std::string keys(const std::vector<std::string>& rows) { return paragraph(rows, true); }

// The rows as written: 30 of 80 characters (UTF-8: count code points).
::testing::AssertionResult full_screen(const std::vector<std::string>& rows) {
    if (rows.size() != kRows) return ::testing::AssertionFailure() << rows.size() << " rows";
    for (const std::string& row : rows) {
        std::size_t characters = 0;
        for (char c : row) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        if (characters != kColumns) return ::testing::AssertionFailure() << "a row of " << characters << ": " << row;
    }
    return ::testing::AssertionSuccess();
}

const std::string kLockedGame =
    "PLAYER 1 = P1.BIN\nPLAYER 2 = P2.BIN\nNAME 1 = \"Ada\"\nNAME 2 = \"Brian\"\nGAME = LOCKED\n"
    "LOCKED = LOCKED.BIN\nUNLOCKED = UNLOCKED.BIN\nCORRECTLY = CORRECT.BIN\nINCORRECTLY = WRONG.BIN\n"
    "NOANSWER = NOANSWER.BIN\nALLWRONG = ALLWRONG.BIN\nADVERTISEMENTS = AD1.BIN\nCREDITS = CREDITS.BIN\n";

// One game through every phase, with the mouse in use; a snapshot in each.
const std::string kEveryPhase =
    "100 snap ads\n200 key Esc\n"                   // the advertisements end
    "300 snap claim\n400 press 1\n450 release 1\n"  // Ada claims buzzer 1
    "600 press 2\n650 release 2\n"                  // Brian buzzer 2
    "800 snap locked\n900 key space\n"              // question 1 opens
    "1000 snap open\n1100 press 2\n1112 press 1\n1150 release 2\n1160 release 1\n"
    "1200 snap judging\n1300 key w\n"                  // Brian is wrong
    "1400 type 15\n1450 snap typed\n1500 key Enter\n"  // 15 off; Ada is next
    "1600 snap judging2\n1700 key c\n"
    "1800 type +100\n1850 snap entry\n1900 key Enter\n"  // the sign asked for the board
    "2000 snap board\n2100 key Enter\n"
    "2200 key space\n2300 key x\n2400 snap noanswer\n"  // question 2: nobody answers
    "2500 key space\n2600 key space\n2700 press 1\n2750 release 1\n2800 key w\n2850 key Enter\n"
    "2900 snap open_again\n"  // question 3: Ada wrong, Brian may buzz
    "3000 press 2\n3050 release 2\n3100 key w\n3150 key Enter\n3200 snap allwrong\n"
    "3300 key Esc\n3400 snap credits\n3500 key Esc\n";

struct PhaseCase {
    const char* snap;
    const char* headline;
    const char* keys;
};

const PhaseCase kPhases[] = {
    {"begin", "QuizBell is starting.", ""},
    {"ads", "SLIDE SHOW before the game: the advertisements, then the welcome.",
     "Esc ends this show; a letter or digit starts it again; any other key: the next file. Left button: "
     "next; right button: again; both buttons: end."},
    {"claim", "REGISTRATION - Ada (1): press your buzzer to claim it.",
     "Esc quits the program at once; any other key starts Ada's turn again."},
    {"locked", "QUESTION 1 LOCKED - buzzers are ignored.",
     "Any key but Esc or both buttons opens it. Esc: credits and end."},
    {"open", "QUESTION 1 OPEN - contestants may buzz.",
     "Esc: credits and end. Any other key or both buttons: nobody answers."},
    {"judging", "JUDGING Brian (2): C R T Y or left button = correct; F I N W or right button = wrong",
     "Esc: credits and end. Other keys do nothing."},
    {"typed", "SCORE ENTRY for Brian (2): -15",
     "Enter adds, F1-F4 give to another, Del reverses, Esc drops. Digits type the amount, Backspace takes one "
     "back, + or - sets the sign and asks for the board, Space: no board. Both buttons = Enter."},
    {"judging2", "JUDGING Ada (1): C R T Y or left button = correct; F I N W or right button = wrong",
     "Esc: credits and end. Other keys do nothing."},
    {"entry", "SCORE ENTRY for Ada (1): +100",
     "Enter adds and shows the board, F1-F4 give to another, Del reverses, Esc drops. Digits type the amount, "
     "Backspace takes one back, + or - sets the sign and asks for the board, Space: no board. Both buttons = "
     "Enter."},
    {"board", "SCOREBOARD is up; score entry for Ada (1) stands at +100.",
     "A digit starts a new amount; + - F1-F4 Del act as in score entry; any other key or both buttons: done."},
    {"noanswer", "NO ANSWER - QUESTION 2 is over.",
     "Any key but Esc or both buttons: the next question. Esc: credits and end."},
    {"open_again", "QUESTION 3 OPEN - contestants may buzz.",
     "Esc: credits and end. Any other key or both buttons: nobody answers."},
    {"allwrong", "ALL WRONG - QUESTION 3 is over.",
     "Any key but Esc or both buttons: the next question. Esc: credits and end."},
    {"credits", "CREDITS - the game is over.",
     "Esc ends the credits and the program; a letter or digit starts them again; any other key: the next "
     "file. Left button: next; right button: again; both buttons: end."},
};

TEST(HostView, EveryPhaseNamesItselfAndTheKeysAndGesturesThatAct) {
    Game game(kLockedGame);
    const auto r = game.run(kEveryPhase);
    EXPECT_EQ(r.status, 0);
    // What only the host view is told stays out of the LOG.
    EXPECT_EQ(scenario::events(r.log, {"phase", "setup", "entry", "resumed"}), std::vector<std::string>{});
    for (const PhaseCase& c : kPhases) {
        SCOPED_TRACE(c.snap);
        const auto rows = game.host_rows(c.snap);
        ASSERT_TRUE(full_screen(rows));
        EXPECT_EQ(headline(rows), c.headline);
        EXPECT_EQ(keys(rows), c.keys);
    }
}

// Without the mouse no gesture is named; HANDSOFF asks for the buzzers up; with SCOREBOARD = NO
// no key asks for the board.
TEST(HostView, KeysAloneWithoutTheMouseAndNoBoardWhenThereIsNone) {
    Game game(
        "PLAYER 1 = P1.BIN\nNAME 1 = \"Ada\"\nMOUSE = NO\nGAME = HANDSOFF\nLEARN = NO\nSCOREBOARD = NO\n"
        "LOCKED = LOCKED.BIN\nCORRECTLY = CORRECT.BIN\n");
    const auto r = game.run(
        "100 snap locked\n200 key space\n300 snap open\n400 press 1\n450 release 1\n"
        "500 snap judging\n600 key c\n700 type +7\n800 snap entry\n900 key Esc\n1000 key Esc\n");
    EXPECT_EQ(r.status, 0);
    const struct {
        const char* snap;
        const char* headline;
        const char* keys;
    } cases[] = {
        {"locked", "QUESTION 1 LOCKED - buzzers must stay up.", "Any key but Esc opens it. Esc: credits and end."},
        {"open", "QUESTION 1 OPEN - contestants may buzz.", "Esc: credits and end. Any other key: nobody answers."},
        {"judging", "JUDGING Ada (1): C R T Y = correct; F I N W = wrong",
         "Esc: credits and end. Other keys do nothing."},
        {"entry", "SCORE ENTRY for Ada (1): +7",
         "Enter adds, F1-F4 give to another, Del reverses, Esc drops. Digits type the amount, Backspace takes one "
         "back, + or - sets the sign."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.snap);
        const auto rows = game.host_rows(c.snap);
        EXPECT_EQ(headline(rows), c.headline);
        EXPECT_EQ(keys(rows), c.keys);
    }
}

TEST(HostView, BuzzOrderGivesEachContestantAndTheGapFromTheFirst) {
    Game game(kLockedGame);
    const auto r = game.run(kEveryPhase);
    const auto rows = game.host_rows("judging");
    EXPECT_EQ(trimmed(rows[8]), "Buzz order of question 1                                 ties: in random order");
    EXPECT_EQ(rows[9], "  1.  2 Brian                                         first                     ");
    EXPECT_EQ(rows[10], "  2.  1 Ada                                        +12.0 ms                     ");
    EXPECT_EQ(trimmed(rows[11]), "");
    // A new question starts its order afresh.
    EXPECT_EQ(words(game.host_rows("noanswer")[8]),
              "Buzz order of question 2: nobody has buzzed ties: in random order");
}

// Presses in one sample are a tie: both are marked and the rule that ordered them is named. The
// QUICKEST rule puts Brian, who opened question 1 alone, first.
TEST(HostView, ATieBreakIsMarkedAndItsRuleNamed) {
    Game game(
        "PLAYER 1 = P1.BIN\nPLAYER 2 = P2.BIN\nNAME 1 = \"Ada\"\nNAME 2 = \"Brian\"\nLEARN = NO\n"
        "GAME = UNLOCKED\nTIEBREAKER = QUICKEST\nCORRECTLY = CORRECT.BIN\n");
    const auto r = game.run(
        "100 press 2\n150 release 2\n200 key c\n300 key Enter\n"  // question 1: Brian alone
        "500 press 1\n500 press 2\n520 press 3\n600 snap tie\n700 key Esc\n");
    EXPECT_EQ(r.status, 0);
    const auto rows = game.host_rows("tie");
    EXPECT_EQ(words(rows[8]), "Buzz order of question 2 ties: the quickest so far first");
    EXPECT_EQ(words(rows[9]), "1. 2 Brian first tie-break");
    EXPECT_EQ(words(rows[10]), "2. 1 Ada +0.0 ms tie-break");
    EXPECT_EQ(words(rows[11]), "3. 3 Player Three +20.0 ms");
}

// Every contestant with a PLAYER list or a buzzer, with the buzzer claimed and the score; the
// one being scored is marked, and the verdicts of this question stand beside the others.
TEST(HostView, ContestantsWithTheirBuzzersAndScoresTheOneScoredMarked) {
    Game game(kLockedGame);
    const auto r = game.run(kEveryPhase);
    const auto board = game.host_rows("board");
    EXPECT_EQ(trimmed(board[14]), "#  Contestant                               Buzzer          Score");
    EXPECT_EQ(board[15], " \u25BA 1  Ada                                      buzzer 1          100  scoring   ");
    EXPECT_EQ(board[16], "   2  Brian                                    buzzer 2          -15  wrong     ");
    EXPECT_EQ(trimmed(board[17]), "");
    const auto open_again = game.host_rows("open_again");
    EXPECT_EQ(trimmed(open_again[15]), "1  Ada                                      buzzer 1          100  wrong");
    EXPECT_EQ(trimmed(open_again[16]), "2  Brian                                    buzzer 2          -15");
}

// Registration: the contestant whose turn it is is named and marked, as NAME wrote it (CP437 in
// QUIZBELL.INI, UTF-8 in the rows); a claimed buzzer shows at once.
TEST(HostView, RegistrationNamesWhoseTurnItIsAndTheBuzzersClaimed) {
    Game game("PLAYER 1 = P1.BIN\nPLAYER 2 = P2.BIN\nNAME 1 = \"Zo\x89\"\nGAME = UNLOCKED\n");
    const auto r = game.run("100 snap first\n200 press 3\n250 release 3\n400 snap second\n500 key Esc\n");
    EXPECT_EQ(r.status, 0);
    const auto first = game.host_rows("first");
    EXPECT_EQ(headline(first), "REGISTRATION - Zo\u00EB (1): press your buzzer to claim it.");
    EXPECT_EQ(words(first[15]), "\u25BA 1 Zo\u00EB no buzzer 0 claiming");
    EXPECT_EQ(words(first[16]), "2 Player Two no buzzer 0");
    const auto second = game.host_rows("second");
    EXPECT_EQ(headline(second), "REGISTRATION - Player Two (2): press your buzzer to claim it.");
    EXPECT_EQ(words(second[15]), "1 Zo\u00EB buzzer 3 0");
    EXPECT_EQ(words(second[16]), "\u25BA 2 Player Two no buzzer 0 claiming");
}

// The amount as Enter would add it, as each key of score entry leaves it (after a correct verdict
// for Ada, so the sign starts as +).
struct EntryCase {
    const char* name;
    const char* script;  // from 300 on
    const char* headline;
};

class HostViewEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(HostViewEntry, TheHeadlineShowsTheAmountAsTyped) {
    Game game(
        "PLAYER 1 = P1.BIN\nPLAYER 2 = P2.BIN\nPLAYER 3 = P3.BIN\nNAME 1 = \"Ada\"\nNAME 2 = \"Brian\"\n"
        "LEARN = NO\nGAME = UNLOCKED\nSCOREBOARD = ALWAYS\nCORRECTLY = CORRECT.BIN\n");
    const auto r = game.run(std::string("100 press 1\n150 release 1\n200 key c\n") + GetParam().script +
                            "2000 snap entry\n2100 key Esc\n2200 key Esc\n2300 key Esc\n");
    EXPECT_EQ(headline(game.host_rows("entry")), GetParam().headline);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HostViewEntry,
    ::testing::Values(EntryCase{"nothing_typed", "", "SCORE ENTRY for Ada (1): +0"},
                      EntryCase{"fifteen_not_fourteen", "300 type 15\n", "SCORE ENTRY for Ada (1): +15"},
                      EntryCase{"backspace", "300 type 15\n400 key Backspace\n", "SCORE ENTRY for Ada (1): +1"},
                      EntryCase{"backspace_with_nothing_typed", "300 key Backspace\n", "SCORE ENTRY for Ada (1): +0"},
                      EntryCase{"minus", "300 type -20\n", "SCORE ENTRY for Ada (1): -20"},
                      EntryCase{"function_key", "300 key F3\n400 type 30\n", "SCORE ENTRY for Player Three (3): +30"},
                      EntryCase{"letters_ignored", "300 type 4x2\n", "SCORE ENTRY for Ada (1): +42"},
                      // Enter shows the board (ALWAYS); F2 there goes back to score entry with the
                      // same digits, which a second Enter would give to Brian too.
                      EntryCase{"digits_stay_after_enter", "300 type 40\n400 key Enter\n500 key F2\n",
                                "SCORE ENTRY for Brian (2): +40"},
                      EntryCase{"a_digit_after_enter_starts_anew", "300 type 40\n400 key Enter\n500 type 7\n",
                                "SCORE ENTRY for Ada (1): +7"}),
    qbtest::ByName{});

TEST(HostView, TheButtonsShowHeldAndTheirLastPress) {
    Game game("PLAYER 1 = P1.BIN\nPLAYER 2 = P2.BIN\nLEARN = NO\nGAME = UNLOCKED\n");
    const auto r = game.run(
        "50 snap never\n100 press 2\n3200 snap held\n3300 release 2\n65300 snap later\n"
        "65400 key Esc\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(trimmed(game.host_rows("never")[21]), "script buttons 1-4           script            never pressed");
    EXPECT_EQ(trimmed(game.host_rows("held")[21]),
              "script buttons 1-4           script       HELD button 2 = buzzer 2, 3 s ago");
    const auto later = game.host_rows("later");
    EXPECT_EQ(trimmed(later[21]), "script buttons 1-4           script            button 2 = buzzer 2, 1 min ago");
    // The title: the question and the running time since the show began.
    EXPECT_EQ(trimmed(later[0]), "QuizBell host view                               question 1    running 0:01:05");
}

TEST(HostView, NoDeviceWithoutAPort) {
    Game game("CHECKPORT = NO\nPLAYER 1 = P1.BIN\nLEARN = NO\nGAME = UNLOCKED\n");
    // run() puts a timed line first; the port's line must come before any.
    const auto r = qbtest::run_script(game.dir(), "port absent\n100 snap open\n200 key Esc\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(trimmed(game.host_rows("open")[21]), "No buzzer device is attached.");
}

}  // namespace
