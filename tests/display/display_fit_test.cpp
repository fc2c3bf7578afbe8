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
