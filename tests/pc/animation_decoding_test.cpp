// Animations whose frames are decoded while they play: a frame due before it is decoded holds the
// last one, the times run from the start all the same, frames that cannot be decoded are dropped,
// the decoder hears of a stop, and the main line's waits do the decoding.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "frontend/script/virtual_machine.h"
#include "pc/animation.h"
#include "pc/keyboard.h"
#include "pc/speaker.h"
#include "pc/video.h"

namespace {

const pc::VideoMode kMode20{20, pc::ModeKind::Graphics, 320, 200, 256};

// The decoder under test: it fills in the frames in turn, and drops them from drop_from on.
struct TestDecoder {
    std::shared_ptr<pc::Animation> animation;
    std::size_t next = 1;
    std::size_t drop_from = 1000;
    int steps = 0;
    int stopped = 0;
    bool stopped_within_a_step = false;
    bool in_step = false;
};
TestDecoder g_decoder;

bool step() {
    g_decoder.in_step = true;
    ++g_decoder.steps;
    pc::Animation& a = *g_decoder.animation;
    if (g_decoder.next >= g_decoder.drop_from)
        a.frames.resize(g_decoder.drop_from);
    else
        a.frames[g_decoder.next].indices.assign(12, static_cast<std::uint8_t>(10 + g_decoder.next));
    ++g_decoder.next;
    pc::animation_frames_changed();
    g_decoder.in_step = false;
    return g_decoder.next < a.frames.size();
}

void stopped() {
    ++g_decoder.stopped;
    g_decoder.stopped_within_a_step = g_decoder.in_step;
}

// Frames of one index each (10, 11, ...) over 4 x 3 at (5, 6), only the first decoded.
std::shared_ptr<pc::Animation> first_decoded(const std::vector<int>& delays_ms, int plays) {
    auto a = std::make_shared<pc::Animation>(pc::Animation{5, 6, 4, 3, {}, plays});
    for (int delay_ms : delays_ms) a->frames.push_back(pc::AnimationFrame{{}, delay_ms});
    a->frames[0].indices.assign(12, 10);
    g_decoder = TestDecoder{};
    g_decoder.animation = a;
    return a;
}

bool start(const std::shared_ptr<pc::Animation>& a) {
    return pc::start_animation(a, pc::AnimationDecoder{step, stopped});
}

class AnimationDecoding : public ::testing::Test {
protected:
    void SetUp() override {
        script::reset();
        pc::set_video_mode(kMode20);
    }
    void TearDown() override {
        pc::set_video_mode(pc::text_mode_80());
        g_decoder = TestDecoder{};
    }
};

TEST_F(AnimationDecoding, AFrameDueBeforeItIsDecodedHoldsTheLastDecodedOne) {
    ASSERT_TRUE(start(first_decoded({100, 200, 300}, 1)));
    EXPECT_TRUE(pc::animation_decoding());
    EXPECT_EQ(pc::animation_frame_at(150), 0);
    EXPECT_EQ(pc::animation_frame_at(350), 0);
    EXPECT_EQ(pc::animation_ms_to_change(150), 150) << "its times run as if it were up";
    pc::decode_animation_step();
    EXPECT_EQ(pc::animation_frame_at(150), 1);
    EXPECT_EQ(pc::animation_frame_at(350), 1);
    EXPECT_EQ(pc::animation_ms_to_change(350), -1) << "the last frame's change comes with a step";
    pc::decode_animation_step();
    EXPECT_FALSE(pc::animation_decoding());
    EXPECT_EQ(pc::animation_frame_at(350), 2);
    EXPECT_EQ(g_decoder.stopped, 0) << "a decoder that finished is not told of a stop";
    pc::decode_animation_step();
    EXPECT_EQ(g_decoder.steps, 2);
}

TEST_F(AnimationDecoding, OnceDecodedItStandsWhereAWholeOneWould) {
    ASSERT_TRUE(pc::start_animation(pc::Animation{5,
                                                  6,
                                                  4,
                                                  3,
                                                  {{std::vector<std::uint8_t>(12, 10), 100},
                                                   {std::vector<std::uint8_t>(12, 11), 200},
                                                   {std::vector<std::uint8_t>(12, 12), 300}},
                                                  2}));
    std::vector<std::pair<int, std::int64_t>> whole;
    for (std::int64_t t = 0; t < 1400; t += 7)
        whole.emplace_back(pc::animation_frame_at(t), pc::animation_ms_to_change(t));
    ASSERT_TRUE(start(first_decoded({100, 200, 300}, 2)));
    pc::finish_animation_decoding();
    for (std::int64_t t = 0; t < 1400; t += 7) {
        EXPECT_EQ(pc::animation_frame_at(t), whole[static_cast<std::size_t>(t / 7)].first) << t;
        EXPECT_EQ(pc::animation_ms_to_change(t), whole[static_cast<std::size_t>(t / 7)].second) << t;
    }
}

TEST_F(AnimationDecoding, FramesThatCannotBeDecodedAreDroppedFromThePlays) {
    ASSERT_TRUE(start(first_decoded({100, 200, 300, 400}, 0)));
    g_decoder.drop_from = 2;
    pc::finish_animation_decoding();
    ASSERT_NE(pc::animation(), nullptr);
    EXPECT_EQ(pc::animation()->frames.size(), 2u);
    EXPECT_EQ(pc::animation_frame_at(310), 0) << "the second play of two frames";
    EXPECT_EQ(pc::animation_ms_to_change(310), 90);
}

TEST_F(AnimationDecoding, WithFewerThanTwoFramesLeftItStopsAndTheDecoderHearsAfterItsStep) {
    ASSERT_TRUE(start(first_decoded({100, 200, 300}, 0)));
    g_decoder.drop_from = 1;
    pc::decode_animation_step();
    EXPECT_EQ(pc::animation(), nullptr);
    EXPECT_FALSE(pc::animation_decoding());
    EXPECT_EQ(g_decoder.stopped, 1);
    EXPECT_FALSE(g_decoder.stopped_within_a_step);
}

struct Stop {
    const char* name;
    void (*stop)();
};

class AnimationDecodingStop : public AnimationDecoding, public ::testing::WithParamInterface<Stop> {};

TEST_P(AnimationDecodingStop, TellsTheDecoderOnce) {
    ASSERT_TRUE(start(first_decoded({100, 200, 300}, 0)));
    GetParam().stop();
    EXPECT_FALSE(pc::animation_decoding());
    EXPECT_EQ(g_decoder.stopped, 1);
    pc::stop_animation();
    EXPECT_EQ(g_decoder.stopped, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationDecodingStop,
    ::testing::Values(Stop{"Stopped", [] { pc::stop_animation(); }},
                      Stop{"AModeSet", [] { pc::set_video_mode(kMode20); }},
                      Stop{"AnotherAnimation",
                           [] {
                               pc::start_animation(pc::Animation{0, 0, 1, 1, {{{1}, 100}, {{2}, 100}}, 0});
                           }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(AnimationDecoding, IsRefusedWithoutItsFirstFrameOrWithoutADecoderForTheEmptyOnes) {
    auto a = first_decoded({100, 200}, 0);
    a->frames[0].indices.clear();
    EXPECT_FALSE(start(a));
    a = first_decoded({100, 200}, 0);
    EXPECT_FALSE(pc::start_animation(a, pc::AnimationDecoder{}));
    EXPECT_EQ(pc::animation(), nullptr);
}

// A wait of the main line decodes a frame instead, costing no virtual time; a pause decodes
// within its own time, which stays what it was.
TEST_F(AnimationDecoding, TheMainLinesWaitsDecodeTheFrames) {
    ASSERT_TRUE(start(first_decoded({100, 200, 300, 400}, 0)));
    const std::int64_t began_ms = script::now_ms();
    (void)pc::key_ready();
    (void)pc::key_ready();  // the same answer: this one would wait
    EXPECT_EQ(g_decoder.steps, 1);
    EXPECT_EQ(script::now_ms(), began_ms);
    pc::pause_ms(50);
    EXPECT_FALSE(pc::animation_decoding());
    EXPECT_EQ(script::now_ms(), began_ms + 50);
    (void)pc::key_ready();
    EXPECT_EQ(script::now_ms(), began_ms + 51) << "decoded: the waits wait again";
}

}  // namespace
