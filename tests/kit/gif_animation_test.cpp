// Animated GIFs: every frame as ImageMagick's -coalesce lays it on the screen (disposal,
// transparency, local colour tables), their delays and plays, the limits beyond which the first
// frame stays as a still, and damaged animations.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "frontend/script/virtual_machine.h"
#include "kit/gif_animation.h"
#include "kit/gif_cache.h"
#include "kit/gif_format.h"
#include "kit/kit.h"
#include "kit/picture_check.h"
#include "pc/animation.h"
#include "pc/machine.h"
#include "pc/video.h"
#include "support/program_run.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// GIFs built byte by byte, so that a test can ask for thousands of frames or an exact palette:
// frames of one pixel at the screen's top-left corner, each 50 ms, with a table of its own or not.
struct TinyFrame {
    std::uint8_t index = 0;
    std::vector<pc::Rgb> local;  // a power of two entries, or none
};

void put_table(Bytes& b, const std::vector<pc::Rgb>& table) {
    for (const pc::Rgb& c : table) b.insert(b.end(), {c.r, c.g, c.b});
}
std::uint8_t size_bits(std::size_t entries) {
    std::uint8_t bits = 0;
    while ((std::size_t{2} << bits) < entries) ++bits;
    return bits;
}

// The LZW data of one pixel: clear, the pixel, end, each code one bit wider than the minimum.
Bytes one_pixel_lzw(int min_bits, int index) {
    const int width = min_bits + 1;
    const std::uint32_t codes = static_cast<std::uint32_t>(1 << min_bits) | static_cast<std::uint32_t>(index) << width |
                                static_cast<std::uint32_t>((1 << min_bits) + 1) << (2 * width);
    Bytes data = {static_cast<std::uint8_t>(min_bits)};
    const int bytes = (3 * width + 7) / 8;
    data.push_back(static_cast<std::uint8_t>(bytes));
    for (int i = 0; i < bytes; ++i) data.push_back(static_cast<std::uint8_t>(codes >> (8 * i)));
    data.push_back(0);
    return data;
}

Bytes tiny_gif(int screen_w, int screen_h, const std::vector<pc::Rgb>& global, const std::vector<TinyFrame>& frames,
               bool trailer = true) {
    Bytes b = {'G',
               'I',
               'F',
               '8',
               '9',
               'a',
               static_cast<std::uint8_t>(screen_w & 0xFF),
               static_cast<std::uint8_t>(screen_w >> 8),
               static_cast<std::uint8_t>(screen_h & 0xFF),
               static_cast<std::uint8_t>(screen_h >> 8),
               static_cast<std::uint8_t>(0x80 | size_bits(global.size())),
               0,
               0};
    put_table(b, global);
    for (const TinyFrame& f : frames) {
        b.insert(b.end(), {0x21, 0xF9, 4, 0, 5, 0, 0, 0});  // 50 ms
        const std::uint8_t local = f.local.empty() ? 0 : static_cast<std::uint8_t>(0x80 | size_bits(f.local.size()));
        b.insert(b.end(), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, local});
        put_table(b, f.local);
        const std::size_t entries = f.local.empty() ? global.size() : f.local.size();
        const Bytes data = one_pixel_lzw(std::max<int>(2, size_bits(entries) + 1), f.index);
        b.insert(b.end(), data.begin(), data.end());
    }
    if (trailer) b.push_back(0x3B);
    return b;
}

// Frames of index 0 on a global table of yellow and blue.
Bytes tiny_frames_gif(int screen_w, int screen_h, int frames, bool trailer = true) {
    return tiny_gif(screen_w, screen_h, {{255, 255, 0}, {0, 0, 255}},
                    std::vector<TinyFrame>(static_cast<std::size_t>(frames)), trailer);
}

// Shows a GIF and decodes every frame it plays, as the waits after it would.
int show_decoded(const std::string& path) {
    const int code = kit_show_gif(path.c_str(), 0);
    pc::finish_animation_decoding();
    return code;
}

class GifAnimation : public kittest::PictureTest {
protected:
    std::string file(const std::string& name, const Bytes& bytes) const {
        std::string path = (dir_.path() / name).string();
        kittest::write_bytes(path, bytes);
        return path;
    }
    std::string at(const std::string& name) const { return (dir_.path() / name).string(); }
    qbtest::TempDir dir_;
};

struct Animated {
    const char* name;  // fixture stem
    std::vector<int> delays_ms;
    int plays;
};

void PrintTo(const Animated& a, std::ostream* os) { *os << a.name; }

class AnimatedFixtures : public GifAnimation, public ::testing::WithParamInterface<Animated> {};

TEST_P(AnimatedFixtures, EveryFrameIsTheScreenAsImageMagickCoalescesIt) {
    const Animated& a = GetParam();
    const std::string gif = kittest::picture_path(std::string(a.name) + ".gif");
    // What a frame leaves uncovered shows the screen's background colour (entry 0: red here,
    // or the colour under the frames, which cover the whole screen in anim_colours).
    if (!kittest::convert(
            gif + " -coalesce -background red -alpha remove -depth 8 -type truecolor PPM:" + at("frame_%d.ppm")))
        GTEST_SKIP() << "ImageMagick's convert is needed";
    kit_set_mode(kKitVga256);
    ASSERT_EQ(show_decoded(gif), 0);
    const pc::Animation* animation = pc::animation();
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->frames.size(), a.delays_ms.size());
    EXPECT_EQ(animation->plays, a.plays);
    for (std::size_t k = 0; k < a.delays_ms.size(); ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        EXPECT_EQ(animation->frames[k].delay_ms, a.delays_ms[k]);
        const kittest::Ppm truth = kittest::read_ppm(at("frame_" + std::to_string(k) + ".ppm"));
        ASSERT_EQ(truth.width, animation->width);
        ASSERT_EQ(truth.height, animation->height);
        int wrong = 0;
        for (int i = 0; i < truth.width * truth.height; ++i) {
            const pc::Rgb got = pc::palette_entry(animation->frames[k].indices[static_cast<std::size_t>(i)]);
            const std::uint8_t* want = truth.rgb.data() + std::ptrdiff_t{i} * 3;
            wrong += got.r != want[0] || got.g != want[1] || got.b != want[2];
        }
        EXPECT_EQ(wrong, 0);
    }
    // The framebuffer holds the first frame, centred.
    EXPECT_EQ(animation->x, (320 - animation->width) / 2);
    EXPECT_EQ(animation->y, (200 - animation->height) / 2);
    EXPECT_EQ(kittest::mismatches(kittest::read_ppm(at("frame_0.ppm")), animation->x, animation->y), 0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, AnimatedFixtures,
                         ::testing::Values(Animated{"anim_none", {100, 200, 300}, 2},
                                           Animated{"anim_background", {100, 200, 300}, 2},
                                           Animated{"anim_previous", {100, 200, 300}, 2},
                                           Animated{"anim_hole", {500, 500}, 0},
                                           // Delays of 0 and 1 hundredths are shown for 100 ms.
                                           Animated{"anim_colours", {100, 100}, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(GifAnimation, AOneFrameFileIsAStillAsBefore) {
    kit_set_mode(kKitVga256);
    ASSERT_EQ(kit_show_gif(kittest::picture_path("local.gif").c_str(), 0), 0);
    EXPECT_EQ(pc::animation(), nullptr);
}

TEST_F(GifAnimation, ALargerAnimationIsScaledDownLikeAStill) {
    const std::string gif = at("BIG.GIF");
    if (!kittest::convert("-size 640x400 -delay 20 xc:red xc:blue -loop 0 " + gif)) GTEST_SKIP() << "convert is needed";
    kit_set_mode(kKitVga256);
    ASSERT_EQ(show_decoded(gif), 0);
    const pc::Animation* animation = pc::animation();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->x, 0);
    EXPECT_EQ(animation->y, 0);
    EXPECT_EQ(animation->width, 320);
    EXPECT_EQ(animation->height, 200);
    const pc::Rgb second = pc::palette_entry(animation->frames[1].indices[320 * 200 - 1]);
    EXPECT_EQ(second.b, 255);
    EXPECT_EQ(second.r, 0);
}

struct Limit {
    const char* name;
    int screen_w, screen_h, frames;
    bool plays;
};

void PrintTo(const Limit& l, std::ostream* os) { *os << l.name; }

class AnimationLimits : public GifAnimation, public ::testing::WithParamInterface<Limit> {};

TEST_P(AnimationLimits, BeyondThemTheFirstFrameStaysAsAStill) {
    const Limit& l = GetParam();
    kit_set_mode(kKitSvga640);
    ASSERT_EQ(show_decoded(file("MANY.GIF", tiny_frames_gif(l.screen_w, l.screen_h, l.frames))), 0);
    EXPECT_EQ(pc::animation() != nullptr, l.plays);
    if (l.plays) {
        EXPECT_EQ(pc::animation()->frames.size(), static_cast<std::size_t>(l.frames));
    }
    // Either way the first frame is up: its pixel at the top-left corner of the screen it sits on.
    const int left = (640 - l.screen_w) / 2, top = (480 - l.screen_h) / 2;
    const pc::Rgb corner = pc::palette_entry(pc::framebuffer()[top * 640 + left]);
    EXPECT_EQ(corner.r, 255);
    EXPECT_EQ(corner.b, 0);
}

// 640 x 480 frames take 300 KB each: 218 of them fit in 64 MB, 219 do not.
INSTANTIATE_TEST_SUITE_P(Table, AnimationLimits,
                         ::testing::Values(Limit{"MostFrames", 2, 2, 4096, true},
                                           Limit{"TooManyFrames", 2, 2, 4097, false},
                                           Limit{"MostBytes", 640, 480, 218, true},
                                           Limit{"TooManyBytes", 640, 480, 219, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(GifAnimation, ADamagedAnimationPlaysTheFramesBeforeTheDamage) {
    Bytes gif = tiny_frames_gif(4, 4, 5, false);
    gif.resize(gif.size() - 3);  // the last frame's data cut short
    kit_set_mode(kKitVga256);
    EXPECT_EQ(show_decoded(file("CUT.GIF", gif)), -2);
    ASSERT_NE(pc::animation(), nullptr);
    EXPECT_EQ(pc::animation()->frames.size(), 5u);
}

std::vector<pc::Rgb> greys(std::size_t n) {
    std::vector<pc::Rgb> table;
    for (std::size_t i = 0; i < n; ++i)
        table.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i)});
    return table;
}

TEST_F(GifAnimation, ColoursOfOtherTablesTakeTheGlobalEntriesNoFrameUses) {
    // A full global table of greys, of which only 0 (the background) and 1 are used; the second
    // frame's own table brings a red, which must take a free entry, not 1, nor the nearest grey.
    const pc::Rgb red{200, 10, 10};
    const std::vector<TinyFrame> frames = {{1, {}}, {0, {red, {0, 0, 0}}}};
    kit_set_mode(kKitVga256);
    ASSERT_EQ(show_decoded(file("TABLES.GIF", tiny_gif(1, 1, greys(256), frames))), 0);
    const pc::Animation* animation = pc::animation();
    ASSERT_NE(animation, nullptr);
    const pc::Rgb first = pc::palette_entry(animation->frames[0].indices[0]);
    const pc::Rgb second = pc::palette_entry(animation->frames[1].indices[0]);
    EXPECT_EQ(first.r, 1);
    EXPECT_EQ(first.g, 1);
    EXPECT_EQ(second.r, red.r);
    EXPECT_EQ(second.g, red.g);
    EXPECT_EQ(pc::palette_entry(0).r, 0) << "entry 0 (around the picture) is never given up";
}

TEST_F(GifAnimation, WithNoEntryLeftAColourTakesTheNearest) {
    // Every grey of the global table in use, one frame each; then a red from a table of its own.
    std::vector<TinyFrame> frames;
    frames.reserve(257);
    for (int i = 0; i < 256; ++i) frames.push_back({static_cast<std::uint8_t>(i), {}});
    frames.push_back({0, {{250, 0, 0}, {0, 0, 0}}});
    kit_set_mode(kKitVga256);
    ASSERT_EQ(show_decoded(file("FULL.GIF", tiny_gif(1, 1, greys(256), frames))), 0);
    const pc::Animation* animation = pc::animation();
    ASSERT_NE(animation, nullptr);
    const pc::Rgb last = pc::palette_entry(animation->frames.back().indices[0]);
    // The nearest grey to (250, 0, 0) is (83, 83, 83): it minimises (250-g)^2 + 2 g^2.
    EXPECT_EQ(last.r, 83);
    EXPECT_EQ(last.g, 83);
}

// Decoding a crafted file of many large frames takes minutes with the file already read, so the
// frames themselves must notice a stop (a signal, the window closed).
TEST_F(GifAnimation, DecodingTheFramesEndsTheProgramOnAStopRequest) {
    const Bytes gif = tiny_frames_gif(4, 4, 3);
    const kit::GifBlocks blocks = kit::scan_gif(gif, kit::kMaxAnimationFrames + 1);
    ASSERT_TRUE(kit::gif_plays(blocks, 4, 4));
    const auto decode_after_a_stop_request = [&gif, &blocks] {
        pc::Animation animation;
        animation.width = animation.height = 4;
        kit::Picture palette;
        pc::request_stop(7);
        (void)kit::decode_gif_animation(gif, blocks, animation, palette);
    };
    EXPECT_EXIT(decode_after_a_stop_request(), ::testing::ExitedWithCode(7), "");
}

TEST_F(GifAnimation, AnotherPictureStopsIt) {
    kit_set_mode(kKitVga256);
    ASSERT_EQ(kit_show_gif(kittest::picture_path("anim_none.gif").c_str(), 0), 0);
    ASSERT_NE(pc::animation(), nullptr);
    ASSERT_EQ(kit_show_pcx(kittest::picture_path("vga_8x1.pcx").c_str(), 0), 0);
    EXPECT_EQ(pc::animation(), nullptr);
    ASSERT_EQ(kit_show_gif(kittest::picture_path("anim_none.gif").c_str(), 0), 0);
    ASSERT_EQ(kit_show_gif(kittest::picture_path("local.gif").c_str(), 0), 0);
    EXPECT_EQ(pc::animation(), nullptr);
}

}  // namespace

namespace {

// The frames and palette an animation decoded whole comes to, in the 320 x 200 mode.
struct Whole {
    pc::Animation animation;
    kit::Picture palette;
};
Whole decoded_whole(const Bytes& gif) {
    const kit::GifBlocks blocks = kit::scan_gif(gif, kit::kMaxAnimationFrames + 1);
    long w = 0, h = 0;
    kit::gif_canvas(blocks, w, h);
    const kit::IndexedFit fit = kit::fit_indexed(static_cast<int>(w), static_cast<int>(h), 320, 200);
    Whole whole{pc::Animation{fit.x, fit.y, fit.width, fit.height, {}, 0}, {}};
    (void)kit::decode_gif_animation(gif, blocks, whole.animation, whole.palette);
    return whole;
}

const pc::Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

// An entry's colour, to compare.
std::tuple<int, int, int> rgb(pc::Rgb c) { return {c.r, c.g, c.b}; }

struct Progressive {
    const char* name;
    Bytes gif;
    bool palette_at_once;  // the whole palette is loaded when the first frame shows
};

void PrintTo(const Progressive& p, std::ostream* os) { *os << p.name; }

class ProgressiveShowing : public GifAnimation, public ::testing::WithParamInterface<Progressive> {};

TEST_P(ProgressiveShowing, TheFirstFrameShowsAtOnceAndTheRestComeOutAsDecodedWhole) {
    const Progressive& p = GetParam();
    const Whole whole = decoded_whole(p.gif);
    ASSERT_GE(whole.animation.frames.size(), 2u);
    kit_set_mode(kKitVga256);
    ASSERT_EQ(kit_show_gif(file("P.GIF", p.gif).c_str(), 0), 0);
    const pc::Animation* shown = pc::animation();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->frames[0].indices, whole.animation.frames[0].indices);
    EXPECT_TRUE(shown->frames[1].indices.empty());
    EXPECT_TRUE(pc::animation_decoding());
    int differ = 0;
    for (int i = 0; i < whole.palette.palette_size; ++i)
        differ += rgb(pc::palette_entry(i)) != rgb(whole.palette.palette[static_cast<std::size_t>(i)]);
    EXPECT_EQ(differ == 0, p.palette_at_once);
    const auto& first = whole.animation.frames[0].indices;
    for (int y = 0; y < whole.animation.height; ++y)
        for (int x = 0; x < whole.animation.width; ++x) {
            const std::uint8_t on_screen = pc::framebuffer()[(whole.animation.y + y) * 320 + whole.animation.x + x];
            const std::uint8_t want =
                first[static_cast<std::size_t>(y) * static_cast<std::size_t>(whole.animation.width) +
                      static_cast<std::size_t>(x)];
            ASSERT_EQ(rgb(pc::palette_entry(on_screen)), rgb(whole.palette.palette[want])) << x << "," << y;
        }
    pc::finish_animation_decoding();
    ASSERT_EQ(pc::animation(), shown);
    ASSERT_EQ(shown->frames.size(), whole.animation.frames.size());
    for (std::size_t k = 0; k < shown->frames.size(); ++k)
        EXPECT_EQ(shown->frames[k].indices, whole.animation.frames[k].indices) << "frame " << k;
    for (int i = 0; i < whole.palette.palette_size; ++i)
        EXPECT_EQ(rgb(pc::palette_entry(i)), rgb(whole.palette.palette[static_cast<std::size_t>(i)])) << "entry " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProgressiveShowing,
    ::testing::Values(
        Progressive{"EveryFrameOnTheGlobalTable", tiny_frames_gif(4, 4, 6), true},
        Progressive{"OthersWithTablesOfTheirOwn",
                    tiny_gif(2, 2, {kRed, kGreen}, {{1, {}}, {0, {kBlue, {0, 0, 0}}}, {1, {{9, 9, 9}, kBlue}}}), false},
        Progressive{"TheFirstWithATableOfItsOwn",
                    tiny_gif(2, 2, {kRed, kGreen}, {{0, {kBlue, {0, 0, 0}}}, {1, {}}, {0, {}}}), true},
        Progressive{"AllOnTheirOwnTables", tiny_gif(2, 2, {kRed, kGreen}, {{0, {kBlue, kRed}}, {1, {kGreen, kBlue}}}),
                    true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(GifAnimation, ShownAgainItPlaysTheKeptFramesUntilItsFileChanges) {
    kit_set_mode(kKitVga256);
    const std::string path = file("AGAIN.GIF", tiny_frames_gif(4, 4, 5));
    ASSERT_EQ(show_decoded(path), 0);
    const pc::Animation* first = pc::animation();
    ASSERT_EQ(kit_show_pcx(kittest::picture_path("vga_8x1.pcx").c_str(), 0), 0);
    ASSERT_EQ(kit_show_gif(path.c_str(), 0), 0);
    EXPECT_EQ(pc::animation(), first) << "the same frames";
    EXPECT_FALSE(pc::animation_decoding());
    EXPECT_EQ(kit::gif_cache_bytes(), 5u * 16);
    // Another file of another length by the same name: decoded again, and kept in its place.
    file("AGAIN.GIF", tiny_frames_gif(4, 4, 7));
    ASSERT_EQ(show_decoded(path), 0);
    EXPECT_EQ(pc::animation()->frames.size(), 7u);
    EXPECT_EQ(kit::gif_cache_bytes(), 7u * 16);
}

TEST_F(GifAnimation, OneStoppedBeforeItsFramesAreDecodedIsDecodedAgainNextTime) {
    kit_set_mode(kKitVga256);
    const std::string path = file("HALF.GIF", tiny_frames_gif(4, 4, 5));
    ASSERT_EQ(kit_show_gif(path.c_str(), 0), 0);
    pc::decode_animation_step();
    ASSERT_TRUE(pc::animation_decoding());
    kit_set_mode(kKitVga256);
    EXPECT_EQ(pc::animation(), nullptr);
    EXPECT_EQ(kit::gif_cache_bytes(), 0u);
    ASSERT_EQ(kit_show_gif(path.c_str(), 0), 0);
    EXPECT_TRUE(pc::animation_decoding());
}

// 640 x 480 frames of 300 KB, 218 to a file (64 MB at most): four such files fit in the
// budget, a fifth makes the one shown least recently go.
TEST_F(GifAnimation, TheKeptFramesStayWithinTheBudgetTheOneShownLeastRecentlyGoingFirst) {
    kit_set_mode(kKitSvga640);
    std::vector<std::string> paths;
    for (const char* name : {"A.GIF", "B.GIF", "C.GIF", "D.GIF", "E.GIF"})
        paths.push_back(file(name, tiny_frames_gif(640, 480, 218)));
    const auto kept = [](const std::string& path) {
        EXPECT_EQ(kit_show_gif(path.c_str(), 0), 0);
        const bool was_kept = !pc::animation_decoding();
        pc::finish_animation_decoding();
        return was_kept;
    };
    for (int i : {0, 1, 2, 3}) EXPECT_FALSE(kept(paths[static_cast<std::size_t>(i)]));
    EXPECT_TRUE(kept(paths[0]));
    EXPECT_FALSE(kept(paths[4]));
    EXPECT_LE(kit::gif_cache_bytes(), kit::kGifCacheBytes);
    EXPECT_TRUE(kept(paths[3]));
    EXPECT_TRUE(kept(paths[2]));
    EXPECT_TRUE(kept(paths[0]));
    EXPECT_FALSE(kept(paths[1]));
}

}  // namespace

namespace {

// A comment of about bytes before the trailer: a file larger than what is read before the first
// frame shows.
Bytes padded(Bytes gif, std::size_t bytes) {
    Bytes comment = {0x21, 0xFE};
    for (std::size_t done = 0; done < bytes; done += 255) {
        comment.push_back(255);
        comment.insert(comment.end(), 255, 'x');
    }
    comment.push_back(0);
    gif.insert(gif.end() - 1, comment.begin(), comment.end());
    return gif;
}

TEST_F(GifAnimation, ALargeFileShowsItsFirstFrameBeforeTheRestIsReadAndPlaysAsAWholeOne) {
    const Bytes gif = padded(tiny_gif(2, 2, {kRed, kGreen}, {{1, {}}, {0, {kBlue, {0, 0, 0}}}, {1, {}}}), 3u << 20);
    const Whole whole = decoded_whole(gif);
    kit_set_mode(kKitVga256);
    ASSERT_EQ(kit_show_gif(file("LARGE.GIF", gif).c_str(), 0), 0);
    ASSERT_NE(pc::animation(), nullptr);
    EXPECT_EQ(pc::animation()->frames.size(), 2u) << "the frames found so far";
    EXPECT_EQ(pc::animation()->frames[0].indices, whole.animation.frames[0].indices);
    pc::finish_animation_decoding();
    ASSERT_NE(pc::animation(), nullptr);
    ASSERT_EQ(pc::animation()->frames.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(pc::animation()->frames[k].indices, whole.animation.frames[k].indices) << "frame " << k;
    for (int i = 0; i < whole.palette.palette_size; ++i)
        EXPECT_EQ(rgb(pc::palette_entry(i)), rgb(whole.palette.palette[static_cast<std::size_t>(i)])) << "entry " << i;
    EXPECT_EQ(kit::gif_cache_bytes(), 3u * 2 * 2);
}

TEST_F(GifAnimation, ALargeFileThatTurnsOutTooLongToPlayKeepsItsFirstFrameAsAStill) {
    const Bytes gif = padded(tiny_frames_gif(8, 6, 4097), 1u << 20);
    kit_set_mode(kKitVga256);
    ASSERT_EQ(show_decoded(file("LONG.GIF", gif)), 0);
    EXPECT_EQ(pc::animation(), nullptr);
    kit::Picture still;
    ASSERT_EQ(kit::decode_gif(gif, still), kit::GifResult::Complete);
    const kit::IndexedFit fit = kit::fit_indexed(still.width, still.height);
    std::vector<std::uint8_t> want(static_cast<std::size_t>(fit.width * fit.height));
    kit::scale_indices(still.indices.data(), still.width, still.height, fit, want.data(),
                       static_cast<std::size_t>(fit.width));
    for (int y = 0; y < fit.height; ++y)
        for (int x = 0; x < fit.width; ++x)
            ASSERT_EQ(rgb(pc::palette_entry(pc::framebuffer()[(fit.y + y) * 320 + fit.x + x])),
                      rgb(still.palette[want[static_cast<std::size_t>(y * fit.width + x)]]))
                << x << "," << y;
}

}  // namespace
