// The console primitives on the virtual adapter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "frontend/script/virtual_machine.h"
#include "pc/game_port.h"
#include "pc/keyboard.h"
#include "pc/video.h"
#include "support/case_name.h"

namespace {

class Console : public ::testing::Test {
protected:
    void SetUp() override {
        script::reset();
        reset_console_state();
        pc::set_video_mode(pc::text_mode_80());
        pc::keyboard_flags_clear(pc::kLockFlags);
        // Comes last, so that nothing the setup itself logs can turn up in a test's first
        // borders_sent().
        script::clear_log();
    }

    // The border colours sent to the overscan register since the last call.
    static std::vector<std::string> borders_sent() {
        std::vector<std::string> sent;
        for (const std::string& line : script::log_lines()) {
            const std::size_t at = line.find(" border ");
            // " border " is 8 characters long; the rest of the line is taken as the colour, so the
            // colour must end the line.
            if (at != std::string::npos) sent.push_back(line.substr(at + 8));
        }
        script::clear_log();
        return sent;
    }

    // Characters and attributes of cells from (column, row) on, as "cA" pairs ('.' for blank).
    static std::string cells(int column, int row, int count) {
        std::string out;
        const std::uint8_t* m = pc::text_memory() + std::ptrdiff_t{row - 1} * 160 + std::ptrdiff_t{column - 1} * 2;
        for (std::ptrdiff_t i = 0; i < count; ++i) {
            out += m[2 * i] == ' ' ? '.' : static_cast<char>(m[2 * i]);
            out += static_cast<char>('0' + (m[2 * i + 1] & 0x0F));
        }
        return out;
    }
};

struct CenteredCase {
    const char* text;
    int width;
    const char* expected;  // cells from the field's first column, fill attribute 1, text 2
    const char* name;
};
void PrintTo(const CenteredCase& c, std::ostream* os) { *os << c.name; }

class PutCentered : public Console, public ::testing::WithParamInterface<CenteredCase> {};

TEST_P(PutCentered, PadsLeftRoundedDownAndOverrunsLongText) {
    const CenteredCase& c = GetParam();
    put_centered(c.text, 5, 3, static_cast<std::uint8_t>(c.width), 1, 2);
    const std::string expected = c.expected;
    // Two characters describe one cell, so the expected string sets how many cells are read: six
    // for "LONGER", though its field is 3 wide.
    EXPECT_EQ(cells(5, 3, static_cast<int>(expected.size() / 2)), expected);
}

// HELLO in a field of 10 leaves 5 spare cells: 2 go to the left and 3 to the right.
INSTANTIATE_TEST_SUITE_P(Cases, PutCentered,
                         ::testing::Values(CenteredCase{"HELLO", 10, ".1.1H2E2L2L2O2.1.1.1", "OddSpareRoundsLeftDown"},
                                           CenteredCase{"", 5, ".1.1.1.1.1", "EmptyTextFillsTheField"},
                                           CenteredCase{"LONGER", 3, "L2O2N2G2E2R2", "LongTextOverruns"},
                                           CenteredCase{"AB", 2, "A2B2", "ExactFit"}),
                         qbtest::ByName{});

TEST_F(Console, PutCenteredContinuesOnTheNextRowPastColumn80) {
    put_centered("ABCD", 79, 1, 4, 1, 2);
    EXPECT_EQ(cells(79, 1, 2), "A2B2");
    // Text memory is linear, so the cell after column 80 of row 1 is column 1 of row 2.
    EXPECT_EQ(cells(1, 2, 2), "C2D2");
}

// The first byte of text memory that differs from want, or -1 when none does.
long first_difference(const std::vector<std::uint8_t>& want) {
    const std::uint8_t* memory = pc::text_memory();
    for (std::size_t i = 0; i < want.size(); ++i)
        if (memory[i] != want[i]) return static_cast<long>(i);
    return -1;
}

TEST_F(Console, PutCenteredNeverWritesPastTextMemory) {
    std::uint8_t* memory = pc::text_memory();
    for (std::size_t i = 0; i < pc::kTextMemoryBytes; ++i) memory[i] = static_cast<std::uint8_t>(i * 7 + 3);
    std::vector<std::uint8_t> want(memory, memory + pc::kTextMemoryBytes);
    const std::string long_text(300, 'X');

    put_centered(long_text.c_str(), 1, 255, 255, 0, 7);  // row 255 lies wholly past the end
    EXPECT_EQ(first_difference(want), -1);

    // Row 205 starts 64 cells before the end: those take the text, the rest of it is dropped.
    put_centered(long_text.c_str(), 1, 205, 255, 0, 7);
    for (std::size_t i = std::size_t{204} * 160; i < pc::kTextMemoryBytes; i += 2) {
        want[i] = 'X';
        want[i + 1] = 7;
    }
    EXPECT_EQ(first_difference(want), -1);
}

TEST_F(Console, PutTextBlockCopiesRowsToTheirScreenPositions) {
    const std::uint8_t block[] = {'a', 0x11, 'b', 0x22, 'c', 0x33, 'd', 0x44};
    put_text_block(block, 3, 2, 2, 2);
    EXPECT_EQ(cells(3, 2, 2), "a1b2");
    EXPECT_EQ(cells(3, 3, 2), "c3d4");
}

TEST_F(Console, BorderIsSilentBeforeVideoInit) {
    set_border(4);
    border_on();
    EXPECT_TRUE(borders_sent().empty());
}

TEST_F(Console, SetBorderWhileOffStoresTheColourForBorderOn) {
    video_init();
    border_off();
    set_border(5);
    border_on();
    // The "0" comes from border_off(), sent although the border was already black; set_border(5)
    // adds no entry while the border is off.
    EXPECT_EQ(borders_sent(), (std::vector<std::string>{"0", "5"}));
    EXPECT_EQ(pc::overscan(), 5);
}

TEST_F(Console, SameColourTwiceIsSentOnce) {
    video_init();
    border_on();
    set_border(3);
    set_border(3);
    EXPECT_EQ(borders_sent(), (std::vector<std::string>{"0", "3"}));
}

TEST_F(Console, VideoInitAdoptsANonBlackOverscanAsBorderOn) {
    // Set on the adapter directly, so the console can learn of colour 6 only by reading it back.
    pc::set_overscan(6);
    video_init();
    border_on();  // the first operation after video_init always sends
    EXPECT_EQ(borders_sent(), (std::vector<std::string>{"6"}));
}

TEST_F(Console, BorderOffThenOnResendsAfterAModeChangeBlackedTheBorder) {
    video_init();
    border_on();
    set_border(1);
    pc::set_video_mode(pc::text_mode_40());  // the hardware border goes black behind our back
    // Called just to drain the log; the result is dropped.
    borders_sent();
    border_off();
    border_on();
    // The console last sent 1, so repeating 1 would be suppressed as in SameColourTwiceIsSentOnce.
    // The 0 from border_off() comes between, which lets the 1 go out again.
    EXPECT_EQ(borders_sent(), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(pc::overscan(), 1);
}

TEST_F(Console, CursorRestoreWithoutHideSetsShapeZero) {
    // Nothing has been saved since the setup's reset, so the restored shape is start 0, end 0.
    cursor_restore();
    EXPECT_EQ(pc::cursor_start(), 0);
    EXPECT_EQ(pc::cursor_end(), 0);
}

TEST_F(Console, CursorHideSavesTheShapeAndHides) {
    pc::set_cursor_shape(6, 7);
    cursor_hide();
    EXPECT_FALSE(pc::cursor_visible());
    cursor_restore();
    EXPECT_EQ(pc::cursor_start(), 6);
    EXPECT_EQ(pc::cursor_end(), 7);
}

TEST_F(Console, SecondCursorHideSavesTheHiddenShape) {
    pc::set_cursor_shape(6, 7);
    cursor_hide();
    // Overwrites the saved 6-7 with the hidden shape, so one restore no longer brings the cursor
    // back: hides do not nest.
    cursor_hide();
    cursor_restore();
    EXPECT_FALSE(pc::cursor_visible());
}

TEST_F(Console, LocateIsOneBased) {
    // Column comes first; unequal values would expose swapped arguments.
    locate(10, 5);
    EXPECT_EQ(pc::cursor_row(), 4);
    EXPECT_EQ(pc::cursor_column(), 9);
}

TEST_F(Console, LockOperationsChangeOnlyTheirOwnBit) {
    pc::keyboard_flags_set(0x01);  // a bit that is not a lock
    caps_lock_on();
    scroll_lock_on();
    num_lock_on();
    EXPECT_EQ(pc::keyboard_flags(), 0x01 | pc::kFlagCapsLock | pc::kFlagScrollLock | pc::kFlagNumLock);
    caps_lock_off();
    EXPECT_EQ(pc::keyboard_flags(), 0x01 | pc::kFlagScrollLock | pc::kFlagNumLock);
    scroll_lock_off();
    num_lock_off();
    EXPECT_EQ(pc::keyboard_flags(), 0x01);
}

TEST_F(Console, FlushKeyboardDiscardsWholeExtendedKeys) {
    // Queued ahead of a plain key, so a flush that took a single key would leave key_ready() true.
    pc::push_extended_key(pc::kScanF1);
    pc::push_key('x');
    flush_keyboard();
    EXPECT_FALSE(pc::key_ready());
}

TEST_F(Console, PortPresentFollowsTheAxisLines) {
    pc::game_port_set_attached(true);
    EXPECT_EQ(port_present(), 1);
    pc::game_port_set_attached(false);
    EXPECT_EQ(port_present(), 0);
    // SetUp() does not set the port itself, so the attached state is put back for later tests.
    pc::game_port_set_attached(true);
}

}  // namespace
