// When the show's window presents a frame: a change, a repaint, a blink phase flip on a screen
// that blinks, an animation's next frame; at most once a refresh, a change never held back by a
// blink presented just before it; and how long the main line may sleep meanwhile.
#include <gtest/gtest.h>

#include <cstdint>

#include "frontend/display/display_fit.h"
#include "frontend/display/frame_schedule.h"
#include "pc/animation.h"
#include "pc/platform.h"
#include "pc/video.h"
#include "support/case_name.h"

namespace {

constexpr int kHalf = display::kBlinkHalfPeriodMs;
constexpr int kLongWaitMs = 5000;
constexpr std::uint8_t kHiddenCursor = 0x20;

class FrameScheduleTest : public ::testing::Test {
protected:
    void SetUp() override {
        pc::set_video_mode(pc::text_mode_80());
        pc::set_cursor_shape(kHiddenCursor, 0);
    }
    void TearDown() override { pc::set_video_mode(pc::text_mode_80()); }

    // Presents at now_ms as the window does: whole when the content is due.
    void present(std::uint32_t now_ms, std::int64_t machine_ms = 0) {
        display::frame_presented(schedule_, now_ms, display::blink_phase_on(now_ms), machine_ms,
                                 display::frame_content_due(schedule_));
    }
    bool due(std::uint32_t now_ms, std::int64_t machine_ms = 0) {
        return display::frame_due(schedule_, now_ms, machine_ms);
    }
    int sleep_limit(std::uint32_t now_ms, std::int64_t machine_ms = 0) {
        return display::frame_wait_limit_ms(schedule_, now_ms, machine_ms, kLongWaitMs);
    }

    display::FrameSchedule schedule_;
};

TEST_F(FrameScheduleTest, AStillScreenOncePresentedIsNotDueAgainUntilItChangesOrNeedsRepainting) {
    EXPECT_TRUE(due(0));  // never presented
    present(0);
    for (std::uint32_t t : {1u, 266u, 267u, 1000u, 100000u}) EXPECT_FALSE(due(t)) << "at " << t;
    EXPECT_EQ(sleep_limit(10), kLongWaitMs);

    pc::text_memory()[0] = 'A';
    pc::display_changed();
    EXPECT_TRUE(display::frame_content_due(schedule_));
    EXPECT_TRUE(due(500));
    present(500);
    EXPECT_FALSE(due(501));

    schedule_.repaint = true;  // exposed
    EXPECT_TRUE(display::frame_content_due(schedule_));
    EXPECT_EQ(sleep_limit(600), 0);
}

struct BlinkCase {
    const char* name;
    bool graphics;       // the mode: text, or a graphics mode over the same text memory
    bool blinking_cell;  // one cell's attribute has the blink bit
    bool cursor;         // the text cursor is shown
    bool blinks;         // so the screen changes with the blink phase
};
void PrintTo(const BlinkCase& c, std::ostream* os) { *os << c.name; }

class BlinkPhase : public FrameScheduleTest, public ::testing::WithParamInterface<BlinkCase> {};

TEST_P(BlinkPhase, FlipsAreDueOnlyOnAScreenThatBlinks) {
    const BlinkCase& c = GetParam();
    if (c.graphics) pc::set_video_mode({0x13, pc::ModeKind::Graphics, 320, 200, 256});
    pc::set_cursor_shape(c.cursor ? std::uint8_t{6} : kHiddenCursor, 7);
    if (c.blinking_cell) pc::text_memory()[2 * 81 + 1] = pc::kAttrBlink | 0x07;
    pc::display_changed();
    present(100);  // phase on

    EXPECT_EQ(sleep_limit(100), c.blinks ? kHalf - 100 : kLongWaitMs);
    EXPECT_FALSE(due(kHalf - 1));
    EXPECT_EQ(due(kHalf), c.blinks);  // phase off
    present(kHalf);
    EXPECT_FALSE(due(2 * kHalf - 1));
    EXPECT_EQ(due(2 * kHalf), c.blinks);  // phase on again
}

INSTANTIATE_TEST_SUITE_P(Screens, BlinkPhase,
                         ::testing::Values(BlinkCase{"StillText", false, false, false, false},
                                           BlinkCase{"BlinkingCell", false, true, false, true},
                                           BlinkCase{"Cursor", false, false, true, true},
                                           BlinkCase{"GraphicsOverBlinkingTextMemory", true, true, true, false}),
                         qbtest::ByName{});

TEST_F(FrameScheduleTest, FramesKeepToTheRefreshButAChangeIsNotHeldBackByABlink) {
    pc::set_cursor_shape(6, 7);  // a blinking cursor
    display::schedule_refresh_rate(schedule_, 50);
    present(0);

    // A change 5 ms after a frame that showed one waits for the refresh.
    pc::display_changed();
    EXPECT_EQ(display::frame_wait_ms(schedule_, 5), 15);
    EXPECT_EQ(sleep_limit(5), 15);
    present(20);

    // A blink presented 1 ms before a change does not delay the change.
    present(kHalf);
    pc::display_changed();
    EXPECT_EQ(display::frame_wait_ms(schedule_, kHalf + 1), 0);
    present(kHalf + 1);

    // The blink after it keeps to the refresh from the last frame.
    EXPECT_TRUE(due(2 * kHalf));
    present(2 * kHalf);
    EXPECT_TRUE(due(3 * kHalf));
    EXPECT_EQ(display::frame_wait_ms(schedule_, 2 * kHalf + 5), 15);
}

TEST_F(FrameScheduleTest, AnUnknownRefreshRateIsTakenAsTheDefault) {
    display::schedule_refresh_rate(schedule_, 120);
    EXPECT_EQ(schedule_.frame_interval_ms, 8u);
    display::schedule_refresh_rate(schedule_, 0);
    EXPECT_EQ(schedule_.frame_interval_ms, static_cast<std::uint32_t>(1000 / display::kDefaultRefreshHz));
}

TEST_F(FrameScheduleTest, AnAnimationsFramesAreDueOnTheMachinesClock) {
    pc::set_video_mode({0x13, pc::ModeKind::Graphics, 320, 200, 256});
    pc::Animation animation;
    animation.width = animation.height = 2;
    animation.frames = {{{1, 1, 1, 1}, 100}, {{2, 2, 2, 2}, 50}};
    const std::int64_t start_ms = pc::platform::clock_ms();
    ASSERT_TRUE(pc::start_animation(animation));
    present(0, start_ms);

    // The window's clock says nothing about an animation: a blink phase flip is not its frame.
    EXPECT_FALSE(due(kHalf, start_ms + 99));
    EXPECT_EQ(sleep_limit(kHalf, start_ms + 40), 60);
    EXPECT_TRUE(due(kHalf, start_ms + 100));
    present(kHalf, start_ms + 100);
    EXPECT_FALSE(due(kHalf + 10, start_ms + 149));
    EXPECT_TRUE(due(kHalf + 10, start_ms + 150));
}

}  // namespace
