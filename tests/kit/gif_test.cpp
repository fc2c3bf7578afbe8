// GIF pictures from independent encoders, drawn pixel by pixel: placement, palettes, scaling.
#include <gtest/gtest.h>

#include <string>

#include "frontend/script/virtual_machine.h"
#include "kit/kit.h"
#include "kit/picture_check.h"
#include "pc/video.h"

namespace {

using kittest::mismatches;
using kittest::picture_path;
using kittest::read_ppm;

using GifFiles = kittest::PictureTest;

struct GifPicture {
    const char* name;
    int mode;
    int left, top;  // where the picture's corner lands
    const char* truth;
    int scale;  // screen pixels per truth pixel, each way
};
void PrintTo(const GifPicture& c, std::ostream* os) { *os << c.name << " in mode " << c.mode; }

class GifPictures : public GifFiles, public ::testing::WithParamInterface<GifPicture> {};

TEST_P(GifPictures, DrawEveryPixelInTheSourceColours) {
    const GifPicture& c = GetParam();
    const kittest::Ppm truth = read_ppm(picture_path(c.truth));
    // A PPM that can't be read comes back as 0 x 0, and the comparison would then visit no pixels
    // and report 0 mismatches. Stopping here keeps a lost fixture from passing.
    ASSERT_GT(truth.width, 0);
    kit_set_mode(c.mode);
    EXPECT_EQ(kit_show_gif(picture_path(c.name).c_str(), 0), 0);
    EXPECT_EQ(mismatches(truth, c.left, c.top, c.scale), 0);
}

INSTANTIATE_TEST_SUITE_P(Encoders, GifPictures,
                         ::testing::Values(
                             // Smaller than the screen: centred.
                             GifPicture{"interlaced.gif", 20, (320 - 64) / 2, (200 - 48) / 2, "interlaced.ppm", 1},
                             GifPicture{"local.gif", 20, (320 - 64) / 2, (200 - 48) / 2, "local.ppm", 1},
                             GifPicture{"local.gif", 25, (640 - 64) / 2, (480 - 48) / 2, "local.ppm", 1},
                             // 640 x 400 of 4 x 4 blocks: fits 640 x 480 centred, halved to fill 320 x 200.
                             GifPicture{"large.gif", 25, 0, 40, "large_half.ppm", 4},
                             GifPicture{"large.gif", 20, 0, 0, "large_half.ppm", 2}),
                         [](const auto& case_info) {
                             std::string name =
                                 std::string(case_info.param.name) + "_mode" + std::to_string(case_info.param.mode);
                             for (char& ch : name)
                                 if (ch == '.') ch = '_';
                             return name;
                         });

TEST_F(GifFiles, AScaledPictureKeepsItsAspectWithTheRestOfTheScreenBlank) {
    // 640 x 400 into 640 x 350: 560 x 350, centred across.
    kit_set_mode(16);
    ASSERT_EQ(kit_show_gif(picture_path("large.gif").c_str(), 0), 0);
    // The height limits the scale: 640 * 350 / 400 = 560 columns, leaving (640 - 560) / 2 = 40
    // blank columns on each side.
    const int drawn_w = 640 * 350 / 400;
    const int left = (640 - drawn_w) / 2;
    int blank_outside = 0, inside_nonzero = 0;
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) {
            const std::uint8_t v = pc::framebuffer()[y * 640 + x];
            if (x < left || x >= left + drawn_w)
                blank_outside += v == 0;
            else
                inside_nonzero += v != 0;
        }
    EXPECT_EQ(blank_outside, (640 - drawn_w) * 350);
    // A picture pixel may itself have index 0, so only some non-zero pixels can be demanded
    // inside, while the count outside is exact: 80 * 350 = 28000.
    EXPECT_GT(inside_nonzero, 0);
    // The corners of the drawn area come from the picture's corners.
    const kittest::Ppm truth = read_ppm(picture_path("large_half.ppm"));
    const pc::Rgb top_left = pc::palette_entry(pc::framebuffer()[left]);
    EXPECT_EQ(top_left.r, truth.rgb[0]);
    // The last drawn pixel is at x = 40 + 560 - 1 = 599 in row 349. Its red is the third byte from
    // the end of the truth.
    const pc::Rgb bottom_right = pc::palette_entry(pc::framebuffer()[349 * 640 + left + drawn_w - 1]);
    EXPECT_EQ(bottom_right.r, truth.rgb[truth.rgb.size() - 3]);
}

TEST_F(GifFiles, TheFirstFrameSitsAtItsPlaceOnTheLogicalScreen) {
    // An 80 x 60 screen of background colour 1 with the 64 x 48 frame at (8, 6), centred in 320 x 200.
    kit_set_mode(20);
    ASSERT_EQ(kit_show_gif(picture_path("offset.gif").c_str(), 0), 0);
    // The logical screen, not the frame, is centred: (320 - 80) / 2 = 120 and (200 - 60) / 2 = 70.
    // The frame's own offset then puts it at (128, 76).
    EXPECT_EQ(mismatches(read_ppm(picture_path("local.ppm")), 120 + 8, 70 + 6), 0);
    int background = 0, blank = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const bool on_screen = x >= 120 && x < 200 && y >= 70 && y < 130;
            const bool in_frame = x >= 128 && x < 192 && y >= 76 && y < 124;
            const std::uint8_t v = pc::framebuffer()[y * 320 + x];
            // The ring around the frame must hold index 1, 4800 - 3072 = 1728 pixels, and the area
            // beyond the logical screen index 0.
            if (on_screen && !in_frame) background += v == 1;
            if (!on_screen) blank += v == 0;
        }
    EXPECT_EQ(background, 80 * 60 - 64 * 48);
    EXPECT_EQ(blank, 320 * 200 - 80 * 60);
}

TEST_F(GifFiles, NothingIsDrawnInATextModeOrFromAMissingFile) {
    kit_set_mode(3);
    EXPECT_NE(kit_show_gif(picture_path("local.gif").c_str(), 0), 0);
    kit_set_mode(20);
    // The snapshot comes after the mode change, so only the failed call could make the two screens
    // differ.
    const kittest::Screen before = kittest::screen_now();
    EXPECT_NE(kit_show_gif(picture_path("none.gif").c_str(), 0), 0);
    EXPECT_EQ(kittest::screen_now(), before);
}

}  // namespace
