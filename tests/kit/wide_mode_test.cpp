// The wide direct-colour mode of --wide: its size from the display the frontend names, when it is
// on offer, and which pictures take it.
#include <gtest/gtest.h>

#include <string>

#include "frontend/script/virtual_machine.h"
#include "kit/kit.h"
#include "kit/mode_table.h"
#include "kit/picture_types.h"
#include "pc/video.h"
#include "pc/wide_display.h"

namespace {

class WideMode : public ::testing::Test {
protected:
    void SetUp() override {
        script::reset();
        kit_reset_state();
        pc::set_wide_display({});
        pc::set_video_mode(pc::text_mode_80());
    }
    void TearDown() override { pc::set_wide_display({}); }
};

TEST(WideModeSize, TheDisplaysOwnSizeUpTo1920WideAndNoneForFourByThreeOrTaller) {
    const struct {
        int display_w, display_h;
        kit::WideModeSize size;
    } cases[] = {
        {1920, 1080, {1920, 1080}},
        {1366, 768, {1366, 768}},
        {1280, 800, {1280, 800}},  // 16:10
        {2560, 1440, {1920, 1080}},
        {3840, 2160, {1920, 1080}},
        {5120, 1440, {1920, 540}},  // 32:9
        {3440, 1440, {1920, 804}},  // 803.7 rounded
        {1281, 960, {1281, 960}},   // just wider than 4:3
        {1280, 960, {}},
        {1024, 768, {}},
        {1280, 1024, {}},  // 4:3, 5:4
        {1080, 1920, {}},
        {0, 0, {}},
        {1920, 0, {}},
        {-1920, 1080, {}},
        {40000, 1, {}},  // 1920 wide would be less than a pixel high
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.display_w) + "x" + std::to_string(c.display_h));
        EXPECT_EQ(kit::wide_mode_size(c.display_w, c.display_h), c.size);
    }
}

TEST_F(WideMode, IsNoModeWithoutAWideDisplay) {
    kit_svga_init(1);
    for (const pc::WideDisplay display : {pc::WideDisplay{}, pc::WideDisplay{1024, 768}, pc::WideDisplay{768, 1024}}) {
        pc::set_wide_display(display);
        EXPECT_EQ(kit_test_mode(kKitWideTrueColour, 1), 0);
        EXPECT_EQ(kit_set_mode(kKitWideTrueColour), -1);
        EXPECT_EQ(pc::video_mode().number, 3);
        EXPECT_EQ(kit::find_mode(kKitWideTrueColour), nullptr);
    }
}

TEST_F(WideMode, TakesTheDisplaysShapeWhenItIsSet) {
    kit_svga_init(1);
    pc::set_wide_display({1920, 1080});
    EXPECT_NE(kit_test_mode(kKitWideTrueColour, 1), 0);
    EXPECT_EQ(kit_test_mode(kKitWideTrueColour, 2), 0);
    ASSERT_EQ(kit_set_mode(kKitWideTrueColour), 0);
    const pc::VideoMode& mode = pc::video_mode();
    EXPECT_EQ(mode.number, kKitWideTrueColour);
    EXPECT_EQ(mode.kind, pc::ModeKind::DirectColour);
    EXPECT_TRUE(mode.borderless);
    EXPECT_EQ(mode.colours, 1 << 24);
    ASSERT_EQ(pc::framebuffer_width(), 1920);
    ASSERT_EQ(pc::framebuffer_height(), 1080);
    ASSERT_NE(pc::direct_framebuffer(), nullptr);
    EXPECT_EQ(script::log_lines().back().substr(script::log_lines().back().find(' ') + 1), "mode 29");
    // A window resized since: the next mode set takes the new shape.
    pc::set_wide_display({1366, 768});
    ASSERT_EQ(kit_set_mode(kKitWideTrueColour), 0);
    EXPECT_EQ(pc::framebuffer_width(), 1366);
    EXPECT_EQ(pc::framebuffer_height(), 768);
    // Mode 28 is as it always was, border and all.
    ASSERT_EQ(kit_set_mode(kKitTrueColour), 0);
    EXPECT_EQ(pc::framebuffer_width(), 1024);
    EXPECT_FALSE(pc::video_mode().borderless);
}

TEST_F(WideMode, WaitsForTheSvgaSwitchAsModeTwentyEightDoes) {
    pc::set_wide_display({1920, 1080});
    EXPECT_EQ(kit_test_mode(kKitWideTrueColour, 1), 0);
    EXPECT_EQ(kit_set_mode(kKitWideTrueColour), -1);
    EXPECT_EQ(pc::video_mode().number, 3);
}

// The photo types take the wide mode when there is a wide display; a true-colour PCX and a GIF keep
// their 4:3 modes.
TEST_F(WideMode, OnlyThePhotoTypesTakeIt) {
    kit_svga_init(1);
    std::uint8_t rgb_pcx[kPcxHeaderBytes] = {10, 5, 1, 8};
    rgb_pcx[8] = 59;  // 60 x 37, 3 planes
    rgb_pcx[10] = 36;
    rgb_pcx[65] = 3;
    rgb_pcx[66] = 60;
    const struct {
        const char* name;
        int mode_without, mode_with;
    } cases[] = {
        {"A.PNG", 28, 29},  {"A.JPG", 28, 29},  {"A.WEBP", 28, 29}, {"A.BMP", 28, 29},
        {"A.HEIC", 28, 29}, {"A.AVIF", 28, 29}, {"A.GIF", 25, 25},  {"A.PCX", 28, 28},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KitPictureType* type = kit_picture_type(c.name);
        ASSERT_NE(type, nullptr);
        pc::set_wide_display({});
        EXPECT_EQ(type->mode(rgb_pcx), c.mode_without);
        pc::set_wide_display({1920, 1080});
        EXPECT_EQ(type->mode(rgb_pcx), c.mode_with);
    }
}

}  // namespace
