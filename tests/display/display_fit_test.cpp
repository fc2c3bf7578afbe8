// Where the display lands in the window, when it is drawn sharp, and when it blinks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/display/display_fit.h"

namespace {

struct FitCase {
    const char* name;
    int output_w, output_h;
    display::FitRect rect;
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class Fit : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fit, IsTheLargestCentred4By3) {
    const FitCase& c = GetParam();
    const display::FitRect r = display::fit_4_3(c.output_w, c.output_h);
    EXPECT_EQ(r.x, c.rect.x);
    EXPECT_EQ(r.y, c.rect.y);
    EXPECT_EQ(r.w, c.rect.w);
    EXPECT_EQ(r.h, c.rect.h);
}

INSTANTIATE_TEST_SUITE_P(Outputs, Fit,
                         ::testing::Values(FitCase{"Wide", 1920, 1080, {240, 0, 1440, 1080}},
                                           FitCase{"Exact", 1024, 768, {0, 0, 1024, 768}},
                                           FitCase{"Tall", 800, 1000, {0, 200, 800, 600}},
                                           FitCase{"Empty", 0, 0, {0, 0, 0, 0}}),
                         [](const ::testing::TestParamInfo<FitCase>& p) { return p.param.name; });

// The host view (640 x 480) at whole pixels a font pixel while it fits, else shrunk to 4:3.
TEST(WholeScale, TheLargestWholeMultipleCentredElseTheLargest4By3) {
    const struct {
        int w, h;
        display::FitRect rect;
    } cases[] = {
        {640, 480, {0, 0, 640, 480}},       {1920, 1080, {320, 60, 1280, 960}},  // 2: 3 would be 1440 high
        {1279, 959, {319, 239, 640, 480}},                                       // not yet 2
        {2560, 1440, {320, 0, 1920, 1440}}, {600, 450, {0, 0, 600, 450}},        // smaller than the view
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const display::FitRect r = display::fit_whole_scale(c.w, c.h, 640, 480);
        EXPECT_EQ(r.x, c.rect.x);
        EXPECT_EQ(r.y, c.rect.y);
        EXPECT_EQ(r.w, c.rect.w);
        EXPECT_EQ(r.h, c.rect.h);
    }
}

// The host view (640 x 480) sharp from 2x up; below that as large as its aspect allows, never
// left at 1x in the middle of a screen that has room for more.
TEST(Readable, SharpFromTwiceUpElseFilledAtItsAspect) {
    const struct {
        int w, h;
        display::FitRect rect;
    } cases[] = {
        {640, 480, {0, 0, 640, 480}},
        {1366, 768, {171, 0, 1024, 768}},  // a laptop: 1.6x
        {1024, 768, {0, 0, 1024, 768}},
        {1280, 1024, {0, 32, 1280, 960}},  // 5:4: 2x
        {1279, 959, {0, 0, 1278, 959}},
        {1300, 1000, {10, 20, 1280, 960}},  // 2x just
        {1920, 1080, {320, 60, 1280, 960}},
        {2560, 1440, {320, 0, 1920, 1440}},  // 2x, 3x
        {800, 1000, {0, 200, 800, 600}},
        {600, 450, {0, 0, 600, 450}},  // tall; smaller
        {0, 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const display::FitRect r = display::fit_readable(c.w, c.h, 640, 480);
        EXPECT_EQ(r.x, c.rect.x);
        EXPECT_EQ(r.y, c.rect.y);
        EXPECT_EQ(r.w, c.rect.w);
        EXPECT_EQ(r.h, c.rect.h);
    }
}

// Room kept right of the view (139 pixels: a 41-module code at 3 pixels and its gaps): where the
// centred view leaves it, nothing moves; else the view shrinks into what is left, but never below
// its own size.
TEST(ReadableBeside, TheCentredViewWhereItsMarginHoldsTheRoomElseTheRestOfTheOutput) {
    const struct {
        int w, h, room;
        display::FitRect rect;
    } cases[] = {
        {1366, 768, 139, {171, 0, 1024, 768}}, {1920, 1080, 139, {320, 60, 1280, 960}},  // margins hold it
        {1280, 1024, 139, {0, 84, 1141, 855}},  // 2x would fill the width: below 2x, at the left
        {779, 480, 139, {0, 0, 640, 480}},      // the --host-window with phones
        {640, 480, 139, {0, 0, 640, 480}},      // it would be below 1x: no room kept
        {1280, 1024, 0, {0, 32, 1280, 960}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const display::FitRect r = display::fit_readable_beside(c.w, c.h, 640, 480, c.room);
        EXPECT_EQ(r.x, c.rect.x);
        EXPECT_EQ(r.y, c.rect.y);
        EXPECT_EQ(r.w, c.rect.w);
        EXPECT_EQ(r.h, c.rect.h);
    }
}

// A 41-module code (a QR code of 33 with its quiet zone) right of the view: the largest module
// that leaves the gap either side, centred in the margin; nothing where 3 pixels a module do not fit.
TEST(SidePicture, InTheRightMarginAtWholePixelsAModuleOrNotAtAll) {
    const struct {
        int w, h;
        display::FitRect fit;
        int module_px;
        display::FitRect rect;
    } cases[] = {
        {1366, 768, {171, 0, 1024, 768}, 3, {1219, 322, 123, 123}},  // 155 px of room
        {1920, 1080, {320, 60, 1280, 960}, 7, {1616, 396, 287, 287}},
        {3840, 2160, {640, 120, 2560, 1920}, 10, {3315, 875, 410, 410}},  // at most 10
        {1280, 1024, {0, 32, 1280, 960}, 0, {}},                          // no margin
        {640 + 16 + 122, 480, {0, 0, 640, 480}, 0, {}},                   // one pixel short of 3
        {640 + 16 + 123, 480, {0, 0, 640, 480}, 3, {648, 178, 123, 123}},
        {2000, 100, {0, 0, 133, 100}, 0, {}},  // too low
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const display::SidePicture p = display::side_picture(c.w, c.h, c.fit, 41, 3, 10, 8);
        EXPECT_EQ(p.module_px, c.module_px);
        if (p.module_px == 0) continue;
        EXPECT_EQ(p.rect.x, c.rect.x);
        EXPECT_EQ(p.rect.y, c.rect.y);
        EXPECT_EQ(p.rect.w, c.rect.w);
        EXPECT_EQ(p.rect.h, c.rect.h);
        EXPECT_LE(p.rect.x + p.rect.w + 8, c.w);
        EXPECT_GE(p.rect.x, c.fit.x + c.fit.w + 8);
    }
}

// A wide mode's frame at its own aspect: edge to edge on a display of its shape, the rest of the
// output black around it on another.
TEST(OwnAspect, TheLargestRectangleOfTheImagesShapeCentred) {
    const struct {
        int output_w, output_h, image_w, image_h;
        display::FitRect rect;
    } cases[] = {
        {1920, 1080, 1920, 1080, {0, 0, 1920, 1080}},    // pixel for pixel
        {3840, 2160, 1920, 1080, {0, 0, 3840, 2160}},    // twice
        {1280, 1024, 1920, 1080, {0, 152, 1280, 720}},   // a window made taller since the mode was set
        {2560, 1080, 1920, 1080, {320, 0, 1920, 1080}},  // and wider
        {1366, 768, 1366, 768, {0, 0, 1366, 768}},
        {0, 0, 1920, 1080, {0, 0, 0, 0}},
        {1920, 1080, 0, 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.output_w) + "x" + std::to_string(c.output_h));
        const display::FitRect r = display::fit_own_aspect(c.output_w, c.output_h, c.image_w, c.image_h);
        EXPECT_EQ(r.x, c.rect.x);
        EXPECT_EQ(r.y, c.rect.y);
        EXPECT_EQ(r.w, c.rect.w);
        EXPECT_EQ(r.h, c.rect.h);
    }
}

// The 4:3 direct-colour mode's frame (1024 x 768 with its border) lands where fit_4_3 puts every
// frame, to the pixel, on any output: the show's window takes the direct-colour modes' frames at
// their own aspect without moving mode 28's.
TEST(OwnAspect, AFourByThreeFrameLandsWhereFit4By3PutsIt) {
    for (int w = 1; w <= 2100; w += 7)
        for (int h = 1; h <= 1700; h += 13) {
            const display::FitRect own = display::fit_own_aspect(w, h, 1152, 864);
            const display::FitRect four_three = display::fit_4_3(w, h);
            ASSERT_TRUE(own.x == four_three.x && own.y == four_three.y && own.w == four_three.w &&
                        own.h == four_three.h)
                << w << "x" << h;
        }
}

TEST(IntegerScale, SharpOnlyAtWholeMultiplesOnBothAxes) {
    EXPECT_TRUE(display::is_integer_scale({0, 0, 1280, 960}, 640, 480));
    EXPECT_TRUE(display::is_integer_scale({0, 0, 640, 480}, 640, 480));
    EXPECT_FALSE(display::is_integer_scale({0, 0, 1440, 1080}, 720, 400));
    EXPECT_FALSE(display::is_integer_scale({0, 0, 320, 240}, 640, 480));
    EXPECT_FALSE(display::is_integer_scale({0, 0, 640, 480}, 0, 0));
}

TEST(TextBlinks, SeesBit7OfAnyVisibleAttribute) {
    std::vector<std::uint8_t> text(80 * 25 * 2 + 2, 0x07);
    EXPECT_FALSE(display::text_blinks(text.data(), 80, 25));
    text.back() = 0x87;  // one cell past the screen
    EXPECT_FALSE(display::text_blinks(text.data(), 80, 25));
    text[80 * 25 * 2 - 1] = 0x87;  // the last cell
    EXPECT_TRUE(display::text_blinks(text.data(), 80, 25));
    EXPECT_FALSE(display::text_blinks(text.data(), 40, 25));
}

TEST(BlinkPhase, FlipsEveryHalfPeriod) {
    EXPECT_TRUE(display::blink_phase_on(0));
    EXPECT_TRUE(display::blink_phase_on(266));
    EXPECT_FALSE(display::blink_phase_on(267));
    EXPECT_TRUE(display::blink_phase_on(534));
}

}  // namespace
