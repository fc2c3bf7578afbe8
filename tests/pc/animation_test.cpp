// The adapter's direct-colour mode and its animations: which frame is due when, what the renderer
// shows over the rectangle, and what an animation refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/script/virtual_machine.h"
#include "pc/animation.h"
#include "pc/render.h"
#include "pc/video.h"

namespace {

const pc::VideoMode kMode20{20, pc::ModeKind::Graphics, 320, 200, 256};
const pc::VideoMode kDirect{28, pc::ModeKind::DirectColour, 1024, 768, 1 << 24};

struct Pixel {
    std::uint8_t r, g, b;
    bool operator==(const Pixel&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Pixel& p) {
    return os << "(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << ")";
}

Pixel pixel(const pc::RgbaImage& image, int x, int y) {
    const std::uint8_t* p =
        image.pixels.data() +
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
    return Pixel{p[0], p[1], p[2]};
}

// Frames of one index each (10, 11, 12, ...) over a 4 x 3 rectangle at (5, 6).
pc::Animation solid_frames(const std::vector<int>& delays_ms, int plays) {
    pc::Animation a{5, 6, 4, 3, {}, plays};
    for (std::size_t i = 0; i < delays_ms.size(); ++i)
        a.frames.push_back(
            pc::AnimationFrame{std::vector<std::uint8_t>(12, static_cast<std::uint8_t>(10 + i)), delays_ms[i]});
    return a;
}

class Animation : public ::testing::Test {
protected:
    void SetUp() override {
        script::reset();
        pc::set_video_mode(kMode20);
    }
    void TearDown() override { pc::set_video_mode(pc::text_mode_80()); }
};

struct Due {
    std::int64_t at_ms;
    int frame;
    std::int64_t to_change_ms;
};

TEST_F(Animation, EachFrameIsDueForItsDelayAndThePlaysRepeatThenTheLastStays) {
    ASSERT_TRUE(pc::start_animation(solid_frames({100, 200, 300}, 2)));
    const Due table[] = {{0, 0, 100},   {99, 0, 1},    {100, 1, 200}, {299, 1, 1},   {300, 2, 300}, {599, 2, 1},
                         {600, 0, 100}, {750, 1, 150}, {900, 2, -1},  {1199, 2, -1}, {1200, 2, -1}, {60000, 2, -1}};
    for (const Due& d : table) {
        EXPECT_EQ(pc::animation_frame_at(d.at_ms), d.frame) << d.at_ms;
        EXPECT_EQ(pc::animation_ms_to_change(d.at_ms), d.to_change_ms) << d.at_ms;
    }
}

TEST_F(Animation, NoPlayCountLoopsForEver) {
    ASSERT_TRUE(pc::start_animation(solid_frames({100, 100}, 0)));
    EXPECT_EQ(pc::animation_frame_at(1000 * 200 + 150), 1);
    EXPECT_EQ(pc::animation_ms_to_change(1000 * 200 + 150), 50);
}

TEST_F(Animation, ItsTimeStartsWhenItIsStartedOnTheMachinesClock) {
    script::advance_ms(5000);
    ASSERT_TRUE(pc::start_animation(solid_frames({100, 100}, 1)));
    EXPECT_EQ(pc::animation_frame_at(script::now_ms()), 0);
    EXPECT_EQ(pc::animation_frame_at(script::now_ms() + 150), 1);
    EXPECT_EQ(pc::animation_frame_at(script::now_ms() - 1000), 0) << "before its start: the first frame";
}

TEST_F(Animation, TheRendererShowsTheFrameDueOverItsRectangleOnly) {
    pc::framebuffer()[0] = 3;
    pc::set_palette_entry(3, {1, 2, 3});
    pc::set_palette_entry(10, {200, 0, 0});
    pc::set_palette_entry(11, {0, 200, 0});
    ASSERT_TRUE(pc::start_animation(solid_frames({100, 100}, 0)));
    pc::RgbaImage image;
    pc::render_active(image, true, 150);
    EXPECT_EQ(pixel(image, 5, 6), (Pixel{0, 200, 0}));
    EXPECT_EQ(pixel(image, 8, 8), (Pixel{0, 200, 0}));
    EXPECT_EQ(pixel(image, 9, 8), (Pixel{0, 0, 0})) << "right of the rectangle: the framebuffer";
    EXPECT_EQ(pixel(image, 0, 0), (Pixel{1, 2, 3}));
    // Without a time: the frame due now on the machine's clock.
    script::advance_ms(350);  // 150 into the second run through
    pc::render_active(image, true);
    EXPECT_EQ(pixel(image, 5, 6), (Pixel{0, 200, 0}));
    pc::DisplayFrame frame;
    pc::render_display(frame, true, 50);
    EXPECT_EQ(pixel(frame.image, frame.active_x + 5, frame.active_y + 6), (Pixel{200, 0, 0}));
}

TEST_F(Animation, AModeSetStopsIt) {
    ASSERT_TRUE(pc::start_animation(solid_frames({100, 100}, 0)));
    const std::uint32_t generation = pc::display_generation();
    pc::set_video_mode(kMode20);
    EXPECT_EQ(pc::animation(), nullptr);
    EXPECT_EQ(pc::animation_frame_at(50), -1);
    EXPECT_EQ(pc::animation_ms_to_change(50), -1);
    EXPECT_NE(pc::display_generation(), generation);
}

struct Refusal {
    const char* name;
    void (*spoil)(pc::Animation&);
};

class AnimationRefusal : public Animation, public ::testing::WithParamInterface<Refusal> {};

TEST_P(AnimationRefusal, LeavesNothingPlaying) {
    pc::Animation a = solid_frames({100, 100}, 0);
    GetParam().spoil(a);
    EXPECT_FALSE(pc::start_animation(a));
    EXPECT_EQ(pc::animation(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationRefusal,
    ::testing::Values(Refusal{"OneFrame", [](pc::Animation& a) { a.frames.pop_back(); }},
                      Refusal{"ZeroDelay", [](pc::Animation& a) { a.frames[1].delay_ms = 0; }},
                      Refusal{"FrameOfTheWrongSize", [](pc::Animation& a) { a.frames[1].indices.pop_back(); }},
                      Refusal{"PastTheRightEdge", [](pc::Animation& a) { a.x = 317; }},
                      Refusal{"PastTheBottom", [](pc::Animation& a) { a.y = 198; }},
                      Refusal{"NegativePlace", [](pc::Animation& a) { a.x = -1; }},
                      Refusal{"NegativePlays", [](pc::Animation& a) { a.plays = -1; }},
                      Refusal{"InATextMode", [](pc::Animation&) { pc::set_video_mode(pc::text_mode_80()); }},
                      Refusal{"InDirectColour", [](pc::Animation&) { pc::set_video_mode(kDirect); }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(DirectColour, PixelsShowAsTheyAreWithThePaletteColouringTheBorder) {
    pc::set_video_mode(kDirect);
    ASSERT_NE(pc::direct_framebuffer(), nullptr);
    EXPECT_EQ(pc::framebuffer(), nullptr);
    std::uint8_t* last = pc::direct_framebuffer() + (std::ptrdiff_t{767} * 1024 + 1023) * 3;
    const std::uint8_t first[] = {250, 128, 3};
    std::copy(std::begin(first), std::end(first), pc::direct_framebuffer() + (std::ptrdiff_t{2} * 1024 + 1) * 3);
    last[0] = 9, last[1] = 8, last[2] = 7;
    pc::set_palette_entry(4, {11, 22, 33});
    pc::set_overscan(4);
    pc::DisplayFrame frame;
    pc::render_display(frame, true);
    ASSERT_EQ(frame.active_width, 1024);
    ASSERT_EQ(frame.active_height, 768);
    EXPECT_EQ(frame.image.width, 1024 + 2 * 64);
    EXPECT_EQ(pixel(frame.image, frame.active_x + 1, frame.active_y + 2), (Pixel{250, 128, 3}));
    EXPECT_EQ(pixel(frame.image, frame.active_x + 1023, frame.active_y + 767), (Pixel{9, 8, 7}));
    EXPECT_EQ(pixel(frame.image, frame.active_x, frame.active_y), (Pixel{0, 0, 0}));
    EXPECT_EQ(pixel(frame.image, 0, 0), (Pixel{11, 22, 33}));
    pc::set_video_mode(pc::text_mode_80());
    EXPECT_EQ(pc::direct_framebuffer(), nullptr);
}

}  // namespace
