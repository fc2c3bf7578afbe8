// The console's ANSI driver, checked as the text cells and cursor it leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/ansi_driver.h"
#include "pc/console_out.h"
#include "pc/video.h"
#include "support/case_name.h"

namespace {

void write(const std::string& bytes) {
    pc::ansi_write(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::uint8_t char_at(int row, int column) { return pc::text_memory()[row * pc::text_bytes_per_row() + column * 2]; }
std::uint8_t attr_at(int row, int column) { return pc::text_memory()[row * pc::text_bytes_per_row() + column * 2 + 1]; }

class AnsiDriver : public ::testing::Test {
protected:
    void SetUp() override {
        pc::set_video_mode(pc::text_mode_80());
        pc::ansi_reset();
    }
};

struct Cell {
    int row, column;
    std::uint8_t character, attribute;
};

struct AnsiCase {
    const char* name;
    std::string input;
    int cursor_row, cursor_column;  // where the cursor ends up (0-based)
    std::vector<Cell> cells;        // cells to check (0-based row, column)
};

std::ostream& operator<<(std::ostream& os, const AnsiCase& c) { return os << c.name; }

class AnsiSequences : public AnsiDriver, public ::testing::WithParamInterface<AnsiCase> {};

TEST_P(AnsiSequences, LeaveTheseCells) {
    const AnsiCase& c = GetParam();
    write(c.input);
    for (const Cell& cell : c.cells) {
        EXPECT_EQ(char_at(cell.row, cell.column), cell.character) << "char at " << cell.row << "," << cell.column;
        EXPECT_EQ(attr_at(cell.row, cell.column), cell.attribute) << "attr at " << cell.row << "," << cell.column;
    }
    EXPECT_EQ(pc::cursor_row(), c.cursor_row);
    EXPECT_EQ(pc::cursor_column(), c.cursor_column);
}

const std::string kManyParams = [] {
    std::string s = "\x1b[";
    for (int i = 0; i < 40; ++i) s += "1;";
    return s + "34mZ";  // the 34 comes after the 16 kept parameters
}();

INSTANTIATE_TEST_SUITE_P(
    Table, AnsiSequences,
    ::testing::Values(
        AnsiCase{"PlainText", "AB", 0, 2, {{0, 0, 'A', 0x07}, {0, 1, 'B', 0x07}, {0, 2, ' ', 0x07}}},
        AnsiCase{"HighBytesAndUninterpretedControlsAreGlyphs",
                 "\xdb\x01\x1f",
                 0,
                 3,
                 {{0, 0, 0xDB, 0x07}, {0, 1, 0x01, 0x07}, {0, 2, 0x1F, 0x07}}},
        AnsiCase{"BellAndCtrlZDrawNothing",
                 "A\a\x1a"
                 "B",
                 0,
                 2,
                 {{0, 1, 'B', 0x07}}},
        AnsiCase{"CupWithZerosIsHomeNotRowMinus1", "\x1b[5;5H\x1b[0;0HX", 0, 1, {{0, 0, 'X', 0x07}, {4, 4, ' ', 0x07}}},
        AnsiCase{"CupWithoutParamsIsHome", "\x1b[3;7H\x1b[HY", 0, 1, {{0, 0, 'Y', 0x07}}},
        AnsiCase{"CupRowOnlyGoesToColumn1", "\x1b[3HZ", 2, 1, {{2, 0, 'Z', 0x07}}},
        AnsiCase{"CupColumnOnly", "\x1b[;12HZ", 0, 12, {{0, 11, 'Z', 0x07}}},
        AnsiCase{"HvpIsCup", "\x1b[7;9fQ", 6, 9, {{6, 8, 'Q', 0x07}}},
        AnsiCase{"OversizedCupClampsToTheLastCell", "\x1b[99999999;99999999H", 24, 79, {}},
        AnsiCase{"MovesClampAtTheEdges", "\x1b[3;3H\x1b[10A\x1b[200CX", 1, 0, {{0, 79, 'X', 0x07}}},
        AnsiCase{"MovesDownAndBack", "\x1b[1;10H\x1b[4B\x1b[3DX", 4, 7, {{4, 6, 'X', 0x07}}},
        AnsiCase{"MoveByZeroMovesOne", "\x1b[1;5H\x1b[0DX", 0, 4, {{0, 3, 'X', 0x07}}},
        AnsiCase{"TabToNextMultipleOf8", "A\tB", 0, 9, {{0, 1, ' ', 0x07}, {0, 7, ' ', 0x07}, {0, 8, 'B', 0x07}}},
        AnsiCase{
            "TabNearTheRightEdgeStopsAtTheLastColumn", "\x1b[1;76H\tX", 1, 0, {{0, 78, ' ', 0x07}, {0, 79, 'X', 0x07}}},
        AnsiCase{"TabInTheLastColumnStaysThere", "\x1b[2;80H\t", 1, 79, {{2, 0, ' ', 0x07}}},
        AnsiCase{"WrapAtTheRightEdge", "\x1b[1;80HAB", 1, 1, {{0, 79, 'A', 0x07}, {1, 0, 'B', 0x07}}},
        AnsiCase{"WrapOffOverwritesTheLastColumn",
                 "\x1b[?7l\x1b[1;79HABC",
                 0,
                 79,
                 {{0, 78, 'A', 0x07}, {0, 79, 'C', 0x07}, {1, 0, ' ', 0x07}}},
        AnsiCase{"LineFeedAlsoReturnsToColumn1", "AB\nC", 1, 1, {{1, 0, 'C', 0x07}}},
        AnsiCase{"CarriageReturnAndBackspace", "ABC\rX\b\bY", 0, 1, {{0, 0, 'Y', 0x07}, {0, 1, 'B', 0x07}}},
        AnsiCase{"LineFeedAtTheBottomScrolls",
                 "TOP\x1b[25;1H\x1b[44mEND\n",
                 24,
                 0,
                 {{0, 0, ' ', 0x07}, {23, 0, 'E', 0x17}, {23, 2, 'D', 0x17}, {24, 0, ' ', 0x17}}},
        AnsiCase{"WritingTheLastCellScrolls", "A\x1b[25;80HZ", 24, 0, {{0, 0, ' ', 0x07}, {23, 79, 'Z', 0x07}}},
        AnsiCase{"SgrBrightForegroundAndBackground", "\x1b[1;31;44mR", 0, 1, {{0, 0, 'R', 0x1C}}},
        AnsiCase{"SgrBlinkAndReverse", "\x1b[5;7;32mG", 0, 1, {{0, 0, 'G', 0xA0}}},
        AnsiCase{"SgrConcealed", "\x1b[1;33;46;8mH", 0, 1, {{0, 0, 'H', 0x33}}},
        AnsiCase{"SgrResetWithAndWithoutZero",
                 "\x1b[33;41mA\x1b[mB\x1b[35;1m\x1b[0mC",
                 0,
                 3,
                 {{0, 0, 'A', 0x46}, {0, 1, 'B', 0x07}, {0, 2, 'C', 0x07}}},
        AnsiCase{"SgrDefaultColoursAndNormalIntensity", "\x1b[1;36;42m\x1b[39;49;22mA", 0, 1, {{0, 0, 'A', 0x07}}},
        AnsiCase{"SaveAndRestore", "\x1b[5;10H\x1b[s\x1b[1;1HX\x1b[uY", 4, 10, {{0, 0, 'X', 0x07}, {4, 9, 'Y', 0x07}}},
        AnsiCase{"RestoreWithNothingSavedStays", "\x1b[3;4H\x1b[uY", 2, 4, {{2, 3, 'Y', 0x07}}},
        AnsiCase{"EraseDisplay2ClearsAndHomes",
                 "ABC\x1b[10;10HD\x1b[2JE",
                 0,
                 1,
                 {{0, 0, 'E', 0x07}, {0, 1, ' ', 0x07}, {9, 9, ' ', 0x07}}},
        AnsiCase{"EraseDisplayUsesTheCurrentAttribute",
                 "\x1b[12;41H\x1b[44m\x1b[2J",
                 0,
                 0,
                 {{11, 40, ' ', 0x17}, {24, 79, ' ', 0x17}}},
        AnsiCase{"EraseDisplayToEnd",
                 "AAAA\x1b[2;1HBBBB\x1b[3;1HCCCC\x1b[2;3H\x1b[J",
                 1,
                 2,
                 {{0, 3, 'A', 0x07}, {1, 1, 'B', 0x07}, {1, 2, ' ', 0x07}, {2, 0, ' ', 0x07}}},
        AnsiCase{"EraseDisplayFromStart",
                 "AAAA\x1b[2;1HBBBB\x1b[2;2H\x1b[1J",
                 1,
                 1,
                 {{0, 3, ' ', 0x07}, {1, 1, ' ', 0x07}, {1, 2, 'B', 0x07}}},
        AnsiCase{
            "EraseLineToEnd", "ABCDEF\x1b[1;3H\x1b[K", 0, 2, {{0, 1, 'B', 0x07}, {0, 2, ' ', 0x07}, {0, 5, ' ', 0x07}}},
        AnsiCase{"EraseLineFromStartAndWhole",
                 "ABCDEF\n123456\x1b[1;3H\x1b[1K\x1b[2;3H\x1b[2K",
                 1,
                 2,
                 {{0, 2, ' ', 0x07}, {0, 3, 'D', 0x07}, {1, 0, ' ', 0x07}, {1, 5, ' ', 0x07}}},
        AnsiCase{"KeyReassignmentWithAStringIsIgnored",
                 "\x1b[0;68;\"dir\";13pX",
                 0,
                 1,
                 {{0, 0, 'X', 0x07}, {0, 1, ' ', 0x07}}},
        AnsiCase{"KeyReassignmentOfCodesIsIgnored", "\x1b[65;66pA", 0, 1, {{0, 0, 'A', 0x07}}},
        AnsiCase{"UnknownFinalIsIgnored", "\x1b[5ZA", 0, 1, {{0, 0, 'A', 0x07}}},
        AnsiCase{"VideoModeSequenceIsIgnored", "\x1b[=1hA", 0, 1, {{0, 0, 'A', 0x07}}},
        AnsiCase{"ControlByteBreaksASequenceAndIsDrawn", "\x1b[12\x01X", 0, 2, {{0, 0, 0x01, 0x07}, {0, 1, 'X', 0x07}}},
        AnsiCase{"LineFeedInsideASequenceStillTakesEffect", "\x1b[3\nX", 1, 1, {{1, 0, 'X', 0x07}}},
        AnsiCase{"EscapeWithoutBracketIsDropped",
                 "\x1b"
                 "XA",
                 0,
                 2,
                 {{0, 0, 'X', 0x07}, {0, 1, 'A', 0x07}}},
        AnsiCase{"ParametersPastTheSixteenthAreNotKept", kManyParams, 0, 1, {{0, 0, 'Z', 0x0F}}}),
    qbtest::ByName{});

TEST_F(AnsiDriver, OverlongSequenceIsDroppedAndTheRestIsText) {
    write("\x1b[" + std::string(200, '1') + "m");
    // The sequence gave up at its 129th byte: the digits after that are text, the 'm' too.
    EXPECT_EQ(char_at(0, 0), '1');
    EXPECT_EQ(attr_at(0, 0), 0x07);
    EXPECT_EQ(char_at(0, 200 - 129), 'm');
}

TEST_F(AnsiDriver, SequenceSplitAcrossWrites) {
    write("\x1b[1");
    write("1;5");
    write("HX");
    EXPECT_EQ(char_at(10, 4), 'X');
}

TEST_F(AnsiDriver, AttributeAndSavedCursorLastAcrossWrites) {
    write("\x1b[32m\x1b[4;6H\x1b[s");
    write("\x1b[H\x1b[u*");
    EXPECT_EQ(char_at(3, 5), '*');
    EXPECT_EQ(attr_at(3, 5), 0x02);
}

TEST_F(AnsiDriver, FortyColumnModeWrapsAndScrollsAt40) {
    pc::set_video_mode(pc::text_mode_40());
    write(std::string(40, 'a') + "b");
    EXPECT_EQ(pc::text_memory()[80], 'b');  // row 1 starts 80 bytes in
    EXPECT_EQ(pc::cursor_row(), 1);
    EXPECT_EQ(pc::cursor_column(), 1);
    write("\x1b[25;40HZ\x1b[99;99H");
    EXPECT_EQ(char_at(23, 39), 'Z');
    EXPECT_EQ(char_at(0, 0), 'b');  // scrolled up one row
    EXPECT_EQ(pc::cursor_column(), 39);
}

TEST_F(AnsiDriver, StartsAtTheCursorSomeoneElsePlaced) {
    pc::set_cursor_position(6, 20);
    write("Q");
    EXPECT_EQ(char_at(6, 20), 'Q');
}

TEST_F(AnsiDriver, SetTextColourKeepsTheBackground) {
    write("\x1b[44m");
    pc::console_set_text_colour(14);
    write("Y");
    EXPECT_EQ(attr_at(0, 0), 0x1E);
}

TEST_F(AnsiDriver, ConsoleWriteAnnouncesOneChangePerWrite) {
    const std::uint32_t before = pc::display_generation();
    const std::string text = "\x1b[2;3Hsome text\r\n";
    pc::console_write(text.data(), text.size());
    EXPECT_EQ(pc::display_generation(), before + 1);
    EXPECT_EQ(char_at(1, 2), 's');
}

}  // namespace
