// Score entry and the scoreboard, driven by keystrokes queued before the call.
#include <climits>

#include "game/score_entry.h"
#include "input/host_controls.h"
#include "pc/keyboard.h"
#include "support/unit_fixture.h"

namespace {

const std::string kF2 = std::string("\0", 1) + "\x3C";
const std::string kF3 = std::string("\0", 1) + "\x3D";
const std::string kDelete = std::string("\0", 1) + "\x53";
const std::string kTitleRow = "        ***   SCORE BOARD   ***         ";

class ScoreEntry : public GameUnitTest {
protected:
    void SetUp() override {
        GameUnitTest::SetUp();
        PlayerCount = 4;
        for (int b = 1; b <= 4; ++b) button_owner(b) = static_cast<std::int16_t>(b);
    }
    bool board_shown() { return row40(2) == kTitleRow; }
};

struct EntryCase {
    const char* name;
    std::int16_t n;
    std::string keys;  // ends the entry in every case
    std::int16_t result;
    std::array<std::int32_t, 4> scores;
    bool board;
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class EntryKeys : public ScoreEntry, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EntryKeys, ChangeTheScores) {
    const EntryCase& c = GetParam();
    type(c.keys);
    EXPECT_EQ(enter_score(c.n), c.result);
    EXPECT_EQ(PlayerScore, c.scores);
    EXPECT_EQ(board_shown(), c.board);
    EXPECT_FALSE(pc::key_ready()) << "every key taken";
}

const std::string k79Zeros(79, '0');

INSTANTIATE_TEST_SUITE_P(
    Amounts, EntryKeys,
    ::testing::Values(
        EntryCase{"CorrectAdds", 1, "100\r", 0, {100, 0, 0, 0}, false},
        EntryCase{"IncorrectSubtracts", -2, "50\r", 0, {0, -50, 0, 0}, false},
        EntryCase{"PlusAddsAfterIncorrectAndShowsTheBoard", -2, "+50\r\x1b", 0, {0, 50, 0, 0}, true},
        EntryCase{"MinusSubtractsAfterCorrect", 1, "-30\r\x1b", 0, {-30, 0, 0, 0}, true},
        EntryCase{"LineFeedIsEnter", 1, "7\n", 0, {7, 0, 0, 0}, false},
        EntryCase{"EmptyAmountIsZero", 1, "\r", 0, {0, 0, 0, 0}, false},
        EntryCase{"The81stDigitIsIgnored", 1, k79Zeros + "79\r", 0, {7, 0, 0, 0}, false},
        EntryCase{"AmountWrapsModulo2To32", 1, "4294967296\r", 0, {0, 0, 0, 0}, false},
        EntryCase{"AmountOf2To32Minus1IsMinus1", 1, "4294967295\r", 0, {-1, 0, 0, 0}, false},
        EntryCase{"AmountOf2To31IsTheMostNegative", 1, "2147483648\r", 0, {INT32_MIN, 0, 0, 0}, false},
        EntryCase{"BackspaceRemovesTheLastDigit", 1, "12\b3\r", 0, {13, 0, 0, 0}, false},
        EntryCase{"DelRemovesTheLastDigit", 1, "12\x7f\r", 0, {1, 0, 0, 0}, false},
        EntryCase{"BackspaceWithNothingTypedDoesNothing", 1, "\b\b5\r", 0, {5, 0, 0, 0}, false},
        EntryCase{"LettersAreIgnored", 1, "1a2Z\r", 0, {12, 0, 0, 0}, false},
        EntryCase{"EscapeDropsWhatWasTyped", 1, "100\x1b", 0, {0, 0, 0, 0}, false},
        EntryCase{"F3SendsThePointsToContestant3", 1, kF3 + "20\r", 0, {0, 0, 20, 0}, false},
        EntryCase{"DeleteReverses", 1, "40" + kDelete, -1, {0, 0, 0, 0}, false},
        EntryCase{"PointsEnteredBeforeDeleteStay", 1, "+10\r" + kDelete, -1, {10, 0, 0, 0}, true},
        EntryCase{"AfterTheBoardF2AndEnterGiveTheSameAmount", 1, "+5\r" + kF2 + "\r\x1b", 0, {5, 5, 0, 0}, true},
        EntryCase{"ADigitOnTheBoardStartsANewAmount", 1, "+12\r3\r\x1b", 0, {15, 0, 0, 0}, true},
        EntryCase{"EnterOnTheBoardEnds", 1, "+12\r\r", 0, {12, 0, 0, 0}, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ScoreEntry, ScoresWrapAsSigned32Bit) {
    player_score(1) = INT32_MAX;
    type("1\r");
    enter_score(1);
    EXPECT_EQ(player_score(1), INT32_MIN);
    player_score(2) = INT32_MIN;
    type("1\r");
    enter_score(-2);
    EXPECT_EQ(player_score(2), INT32_MAX);
}

TEST_F(ScoreEntry, AlwaysShowsTheBoardUnlessASpaceDeclinesIt) {
    ScoreboardAlways = 1;
    type("\r\x1b");
    enter_score(1);
    EXPECT_TRUE(board_shown());
    pc::set_video_mode(pc::text_mode_80());
    type(" \r");
    enter_score(1);
    EXPECT_FALSE(board_shown());
}

TEST_F(ScoreEntry, ScoreboardNoNeverShowsIt) {
    ScoreboardOn = 0;
    type("+9\r");
    EXPECT_EQ(enter_score(1), 0);
    EXPECT_FALSE(board_shown());
    EXPECT_EQ(player_score(1), 9);
}

TEST_F(ScoreEntry, FunctionKeysLightTheContestantOrNothingBeyondThePlayers) {
    PlayerCount = 2;
    type(kF2);
    type(kF3 + "\x1b");
    enter_score(1);
    EXPECT_EQ(pc::led_mask_from_flags(pc::keyboard_flags()), 0) << "F3 with two players";
    type(kF2 + "\x1b");
    enter_score(1);
    EXPECT_EQ(pc::led_mask_from_flags(pc::keyboard_flags()), 2);
}

TEST_F(ScoreEntry, BothMouseButtonsAreEnterAndAreWaitedOut) {
    type("25");
    pc::mouse_push_buttons(pc::kMouseLeft | pc::kMouseRight);
    pc::mouse_push_buttons(pc::kMouseLeft | pc::kMouseRight);
    pc::mouse_push_buttons(0);
    EXPECT_EQ(enter_score(3), 0);
    EXPECT_EQ(player_score(3), 25);
    EXPECT_EQ(host_buttons(), 0) << "returned only once they were let go";
}

// Contestants 1 and 3 own buttons; 2 and 4 do not and are left out, the rest packed upwards.
TEST_F(ScoreEntry, BoardListsOwnersInOrderWithDefaultNamesAndSignedScores) {
    ButtonOwner = {3, 0, 0, 1};
    player_name(3) = "Carol";
    player_name(1) = "";  // empty: the default name
    player_score(1) = -5;
    player_score(3) = 1234;
    show_scoreboard();
    EXPECT_EQ(pc::video_mode().number, 0);
    EXPECT_EQ(row40(2), kTitleRow);
    EXPECT_EQ(row40(6), "               Player One               ");
    EXPECT_EQ(row40(8), "                   -5                   ");
    EXPECT_EQ(row40(11), "                 Carol                  ");
    EXPECT_EQ(row40(13), "                  1234                  ");
    EXPECT_EQ(row40(16).find_first_not_of(std::string(" \0", 2)), std::string::npos) << "nobody else";
    EXPECT_EQ(attr40(9, 2), 0x0C);
    EXPECT_EQ(attr40(1, 2), 0x00);
    EXPECT_EQ(attr40(16, 6), 0x0E);
    EXPECT_EQ(attr40(20, 8), 0x03);
    EXPECT_EQ(pc::overscan(), 1) << "blue border";
}

struct MappingCase {
    std::uint8_t column;
    std::uint8_t row;
};
void PrintTo(const MappingCase& c, std::ostream* os) { *os << "column " << int{c.column} << " row " << int{c.row}; }

class CentredOn40Columns : public GameUnitTest, public ::testing::WithParamInterface<MappingCase> {};

TEST_P(CentredOn40Columns, LandsOnTheRequestedRowAndColumn) {
    const MappingCase& c = GetParam();
    std::memset(pc::text_memory(), 0, pc::kTextMemoryBytes);
    put_centered_40col("AB", c.column, c.row, 4, 0x01, 0x02);
    EXPECT_EQ(cell40(c.column, c.row), ' ');
    EXPECT_EQ(cell40(c.column + 1, c.row), 'A');
    EXPECT_EQ(attr40(c.column + 1, c.row), 0x02);
    EXPECT_EQ(cell40(c.column + 2, c.row), 'B');
    EXPECT_EQ(cell40(c.column + 3, c.row), ' ');
    EXPECT_EQ(attr40(c.column + 3, c.row), 0x01);
}

INSTANTIATE_TEST_SUITE_P(Rows, CentredOn40Columns,
                         ::testing::Values(MappingCase{1, 1}, MappingCase{1, 2}, MappingCase{5, 3}, MappingCase{30, 8},
                                           MappingCase{37, 24}, MappingCase{1, 25}),
                         [](const auto& case_info) {
                             return "Column" + std::to_string(case_info.param.column) + "Row" +
                                    std::to_string(case_info.param.row);
                         });

}  // namespace
