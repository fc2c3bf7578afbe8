// The kit's video modes, the SVGA switch and the text reset.
#include <gtest/gtest.h>

#include "frontend/script/virtual_machine.h"
#include "kit/kit.h"
#include "pc/video.h"

namespace {

class KitModes : public ::testing::Test {
protected:
    // Leaves the SVGA switch as the kit's reset sets it, so tests that need those modes turn it on
    // themselves. Ending in 80-column text gives a known mode, number 3, which the tests of
    // refused modes look for afterwards.
    void SetUp() override {
        script::reset();
        kit_reset_state();
        pc::set_video_mode(pc::text_mode_80());
    }
};

// What one mode number must give. The pages field is the largest count kit_test_mode accepts for
// the mode, and svga marks modes that are refused until kit_svga_init(1) has been called.
struct ModeCase {
    int number;
    pc::ModeKind kind;
    int width, height, colours, pages;
    bool svga;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << "mode " << c.number; }

class EachMode : public KitModes, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(EachMode, SetsItsSizeAndColoursWithABlankScreen) {
    const ModeCase& c = GetParam();
    if (c.svga) kit_svga_init(1);
    ASSERT_NE(kit_test_mode(c.number, 1), 0);
    EXPECT_EQ(kit_set_mode(c.number), 0);
    const pc::VideoMode& mode = pc::video_mode();
    EXPECT_EQ(mode.number, c.number);
    EXPECT_EQ(mode.kind, c.kind);
    EXPECT_EQ(mode.width, c.width);
    EXPECT_EQ(mode.height, c.height);
    EXPECT_EQ(mode.colours, c.colours);
    if (c.kind == pc::ModeKind::Graphics) {
        ASSERT_EQ(pc::framebuffer_width(), c.width);
        ASSERT_EQ(pc::framebuffer_height(), c.height);
        for (int i = 0; i < c.width * c.height; ++i) ASSERT_EQ(pc::framebuffer()[i], 0) << i;
    }
    if (c.kind == pc::ModeKind::DirectColour) {
        ASSERT_EQ(pc::framebuffer_width(), c.width);
        ASSERT_EQ(pc::framebuffer_height(), c.height);
        EXPECT_EQ(pc::framebuffer(), nullptr);
        for (int i = 0; i < c.width * c.height * pc::kDirectPixelBytes; ++i)
            ASSERT_EQ(pc::direct_framebuffer()[i], 0) << i;
    }
    EXPECT_EQ(script::log_lines().back().substr(script::log_lines().back().find(' ') + 1),
              "mode " + std::to_string(c.number));
}

// Tests both sides of the limit: mode 20 with its 4 pages must accept 4 and refuse 5. The switch
// is on for every case, so a refusal can only come from the page count.
TEST_P(EachMode, HoldsAsManyPagesAsItsMemoryAllows) {
    const ModeCase& c = GetParam();
    kit_svga_init(1);
    EXPECT_NE(kit_test_mode(c.number, c.pages), 0);
    EXPECT_EQ(kit_test_mode(c.number, c.pages + 1), 0);
}

// The switch is deliberately not touched here. A refused set must return -1 and leave the text
// mode from SetUp in place.
TEST_P(EachMode, SvgaModesWaitForTheSvgaSwitch) {
    const ModeCase& c = GetParam();
    EXPECT_EQ(kit_test_mode(c.number, 1) != 0, !c.svga);
    EXPECT_EQ(kit_set_mode(c.number), c.svga ? -1 : 0);
    if (c.svga) {
        EXPECT_EQ(pc::video_mode().number, 3);
    }
}

using pc::ModeKind;
// Mode numbers are unique in this table, so the number alone makes a valid test name. A second row
// for the same mode would need a longer one.
INSTANTIATE_TEST_SUITE_P(Table, EachMode,
                         ::testing::Values(ModeCase{0, ModeKind::Text, 40, 25, 16, 8, false},
                                           ModeCase{3, ModeKind::Text, 80, 25, 16, 8, false},
                                           ModeCase{4, ModeKind::Graphics, 320, 200, 4, 1, false},
                                           ModeCase{6, ModeKind::Graphics, 640, 200, 2, 1, false},
                                           ModeCase{13, ModeKind::Graphics, 320, 200, 16, 8, false},
                                           ModeCase{14, ModeKind::Graphics, 640, 200, 16, 4, false},
                                           ModeCase{16, ModeKind::Graphics, 640, 350, 16, 2, false},
                                           ModeCase{17, ModeKind::Graphics, 640, 480, 2, 1, false},
                                           ModeCase{18, ModeKind::Graphics, 640, 480, 16, 1, false},
                                           ModeCase{20, ModeKind::Graphics, 320, 200, 256, 4, false},
                                           ModeCase{24, ModeKind::Graphics, 640, 400, 256, 4, true},
                                           ModeCase{25, ModeKind::Graphics, 640, 480, 256, 3, true},
                                           ModeCase{26, ModeKind::Graphics, 800, 600, 256, 2, true},
                                           ModeCase{27, ModeKind::Graphics, 1024, 768, 256, 1, true},
                                           ModeCase{28, ModeKind::DirectColour, 1024, 768, 1 << 24, 1, true}),
                         [](const auto& case_info) { return "Mode" + std::to_string(case_info.param.number); });

TEST_F(KitModes, NumbersWithoutAModeAreNeitherAvailableNorSet) {
    // With the SVGA modes offered, a refusal can't be blamed on the switch. The numbers cover gaps
    // in the table as well as values below and above it.
    kit_svga_init(1);
    for (int number : {-1, 1, 2, 5, 7, 12, 15, 19, 21, 23, 29, 30, 255}) {
        EXPECT_EQ(kit_test_mode(number, 1), 0) << number;
        EXPECT_EQ(kit_set_mode(number), -1) << number;
        EXPECT_EQ(pc::video_mode().number, 3) << number;
    }
}

// Mode 20 exists, so the 0 here comes from the page count alone: zero or negative pages count as
// not available.
TEST_F(KitModes, NoPagesAskedIsNoAnswer) {
    EXPECT_EQ(kit_test_mode(20, 0), 0);
    EXPECT_EQ(kit_test_mode(20, -1), 0);
}

bool text_screen_blank(int columns) {
    const std::uint8_t* m = pc::text_memory();
    for (int i = 0; i < columns * 25; ++i) {
        const std::uint8_t* cell = m + std::ptrdiff_t{i} * 2;
        if (cell[0] != ' ' || cell[1] != 0x07) return false;
    }
    return true;
}

void scribble_text(int columns) {
    for (int i = 0; i < columns * 25; ++i) {
        pc::text_memory()[std::ptrdiff_t{i} * 2] = static_cast<std::uint8_t>('A' + i % 26);
        pc::text_memory()[i * 2 + 1] = 0x1E;
    }
}

TEST_F(KitModes, ResetWritesTheEraseSequenceAndLeavesTheTextScreenBlank) {
    for (int mode : {3, 0}) {
        kit_set_mode(mode);
        // The width is read back from the mode just set, so the fill and the check cover 80
        // columns in the first round and 40 in the second.
        const int columns = pc::video_mode().width;
        scribble_text(columns);
        // With the cursor away from the corner, a clear that began at the cursor would leave
        // letters behind.
        pc::set_cursor_position(12, 7);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(kit_reset(), 0);
        // The escape sequence is the ANSI "erase display" command. Fetching the output also ends
        // the capture, which must happen before the next round starts one, as gtest allows a
        // single stdout capture at a time.
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\x1b[2J") << mode;
        EXPECT_TRUE(text_screen_blank(columns)) << mode;
    }
}

TEST_F(KitModes, ResetDoesNothingInGraphicsModes) {
    kit_set_mode(20);
    // A marker pixel: setting a mode blanks the screen, so its survival shows that the reset
    // neither cleared the picture nor set the mode again.
    pc::framebuffer()[100] = 9;
    ::testing::internal::CaptureStdout();
    kit_reset();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(pc::framebuffer()[100], 9);
    EXPECT_EQ(pc::video_mode().number, 20);
}

}  // namespace
