// The hand-made scaler: which image pixel lands on each output pixel, the border around the
// picture, and the rectangles a blink redraws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "frontend/display/frame_scaler.h"

namespace {

constexpr std::uint32_t kUntouched = 0xdeadbeef;
const display::PixelLayout kXrgb{16, 8, 0, 0};

// An image whose pixel (x, y) has red x, green y and blue 7.
pc::RgbaImage numbered_image(int width, int height) {
    pc::RgbaImage image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels.insert(image.pixels.end(),
                                {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255});
    return image;
}

std::uint32_t numbered(int x, int y) {
    return display::pack_pixel(kXrgb, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7);
}

struct Output {
    int width, height;
    std::vector<std::uint32_t> pixels;
    Output(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), kUntouched) {}
    display::PixelTarget target() { return {reinterpret_cast<std::uint8_t*>(pixels.data()), width * 4, width, height}; }
    std::uint32_t at(int x, int y) const {
        return pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width)) + static_cast<std::size_t>(x)];
    }
};

struct ScaleCase {
    const char* name;
    int image_w, image_h;
    display::FitRect fit;
    int output_w, output_h;
    std::vector<int> source_x, source_y;  // the image column and row each fit column and row shows
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class Scale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(Scale, EachOutputPixelShowsItsNearestImagePixelWithTheBorderAround) {
    const ScaleCase& c = GetParam();
    display::FrameScaler scaler;
    ASSERT_TRUE(display::scaler_take_frame(scaler, numbered_image(c.image_w, c.image_h), kXrgb, c.fit, 4));
    Output out(c.output_w, c.output_h);
    const std::uint32_t border = display::pack_pixel(kXrgb, 1, 2, 3);
    display::fill_border(out.target(), c.fit, border);
    const display::FitRect drawn = display::scaler_draw(scaler, display::scaler_whole_image(scaler), out.target());
    EXPECT_EQ(drawn.x, c.fit.x);
    EXPECT_EQ(drawn.y, c.fit.y);
    EXPECT_EQ(drawn.w, c.fit.w);
    EXPECT_EQ(drawn.h, c.fit.h);
    for (int y = 0; y < c.output_h; ++y)
        for (int x = 0; x < c.output_w; ++x) {
            const int fx = x - c.fit.x, fy = y - c.fit.y;
            const bool inside = fx >= 0 && fy >= 0 && fx < c.fit.w && fy < c.fit.h;
            const std::uint32_t expected =
                inside ? numbered(c.source_x[static_cast<std::size_t>(fx)], c.source_y[static_cast<std::size_t>(fy)])
                       : border;
            EXPECT_EQ(out.at(x, y), expected) << "at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Scales, Scale,
    ::testing::Values(ScaleCase{"Double", 2, 2, {1, 0, 4, 4}, 6, 4, {0, 0, 1, 1}, {0, 0, 1, 1}},
                      ScaleCase{"OneToOne", 3, 2, {0, 1, 3, 2}, 3, 4, {0, 1, 2}, {0, 1}},
                      ScaleCase{"FourThirdsByThreeHalves", 3, 2, {2, 1, 4, 3}, 8, 5, {0, 0, 1, 2}, {0, 0, 1}}),
    [](const ::testing::TestParamInfo<ScaleCase>& p) { return p.param.name; });

TEST(Scale, DrawsOnlyTheOutputOfTheSourceRectangle) {
    display::FrameScaler scaler;
    ASSERT_TRUE(display::scaler_take_frame(scaler, numbered_image(3, 2), kXrgb, {1, 0, 6, 4}, 4));
    Output out(8, 4);
    const display::FitRect drawn = display::scaler_draw(scaler, {1, 1, 1, 1}, out.target());
    EXPECT_EQ(drawn.x, 3);
    EXPECT_EQ(drawn.y, 2);
    EXPECT_EQ(drawn.w, 2);
    EXPECT_EQ(drawn.h, 2);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 3 && x < 5 && y >= 2;
            EXPECT_EQ(out.at(x, y), inside ? numbered(1, 1) : kUntouched) << "at " << x << "," << y;
        }
}

TEST(Scale, ClipsToTheTargetAndRefusesAnEmptyImage) {
    display::FrameScaler scaler;
    ASSERT_TRUE(display::scaler_take_frame(scaler, numbered_image(2, 2), kXrgb, {0, 0, 4, 4}, 4));
    Output out(3, 3);
    const display::FitRect drawn = display::scaler_draw(scaler, display::scaler_whole_image(scaler), out.target());
    EXPECT_EQ(drawn.w, 3);
    EXPECT_EQ(drawn.h, 3);
    EXPECT_EQ(out.at(2, 2), numbered(1, 1));

    pc::RgbaImage short_image = numbered_image(2, 2);
    short_image.pixels.pop_back();
    EXPECT_FALSE(display::scaler_take_frame(scaler, short_image, kXrgb, {0, 0, 4, 4}, 4));
    EXPECT_EQ(display::scaler_draw(scaler, {0, 0, 2, 2}, out.target()).w, 0);
}

// One scaler kept from frame to frame, as a window keeps it, while the image and the window change
// size: each frame draws as a scaler made for it alone would.
TEST(Scale, AKeptScalerDrawsAsANewOneWhenTheSizesChange) {
    struct Step {
        int image_w, image_h;
        display::FitRect fit;
    };
    const Step steps[] = {{2, 2, {0, 0, 4, 4}}, {2, 2, {1, 0, 6, 4}}, {3, 2, {1, 0, 6, 4}},
                          {3, 2, {0, 0, 3, 2}}, {2, 3, {0, 0, 4, 6}}, {2, 3, {0, 0, 4, 6}}};
    display::FrameScaler kept;
    for (const Step& step : steps) {
        const pc::RgbaImage image = numbered_image(step.image_w, step.image_h);
        display::FrameScaler fresh;
        ASSERT_TRUE(display::scaler_take_frame(kept, image, kXrgb, step.fit, 4));
        ASSERT_TRUE(display::scaler_take_frame(fresh, image, kXrgb, step.fit, 4));
        Output from_kept(6, 6), from_fresh(6, 6);
        display::scaler_draw(kept, display::scaler_whole_image(kept), from_kept.target());
        display::scaler_draw(fresh, display::scaler_whole_image(fresh), from_fresh.target());
        EXPECT_EQ(from_kept.pixels, from_fresh.pixels)
            << step.image_w << "x" << step.image_h << " in a fit " << step.fit.w << " wide";
    }
}

TEST(PackPixel, PutsChannelsWhereTheLayoutSaysAndSetsTheFillBits) {
    EXPECT_EQ(display::pack_pixel(kXrgb, 0x12, 0x34, 0x56), 0x00123456u);
    const display::PixelLayout abgr{0, 8, 16, 0xff000000u};
    EXPECT_EQ(display::pack_pixel(abgr, 0x12, 0x34, 0x56), 0xff563412u);
}

// A 4 x 4 frame, then the same frame with the given pixels turned white.
std::vector<display::FitRect> changes_after(const std::vector<std::pair<int, int>>& changed, int max_rects) {
    display::FrameScaler scaler;
    pc::RgbaImage image = numbered_image(4, 4);
    display::scaler_take_frame(scaler, image, kXrgb, {0, 0, 4, 4}, max_rects);
    for (const auto& [x, y] : changed)
        for (int c = 0; c < 3; ++c)
            image.pixels[(static_cast<std::size_t>(y * 4 + x) * 4) + static_cast<std::size_t>(c)] = 255;
    display::scaler_take_frame(scaler, image, kXrgb, {0, 0, 4, 4}, max_rects);
    // The changed pixels are converted too.
    for (const auto& [x, y] : changed)
        EXPECT_EQ(scaler.pixels[static_cast<std::size_t>(y * 4 + x)], display::pack_pixel(kXrgb, 255, 255, 255));
    return scaler.changes;
}

void expect_rect(const display::FitRect& r, int x, int y, int w, int h) {
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.w, w);
    EXPECT_EQ(r.h, h);
}

TEST(FrameChanges, NothingWhenTheFrameIsTheSame) { EXPECT_TRUE(changes_after({}, 4).empty()); }

TEST(FrameChanges, OneRectangleARunOfChangedRows) {
    const std::vector<display::FitRect> one = changes_after({{2, 1}}, 4);
    ASSERT_EQ(one.size(), 1u);
    expect_rect(one[0], 2, 1, 1, 1);
    const std::vector<display::FitRect> run = changes_after({{1, 1}, {3, 2}}, 4);
    ASSERT_EQ(run.size(), 1u);
    expect_rect(run[0], 1, 1, 3, 2);
}

TEST(FrameChanges, SeparateRunsApartUnlessThereAreTooMany) {
    const std::vector<display::FitRect> two = changes_after({{0, 0}, {3, 3}}, 4);
    ASSERT_EQ(two.size(), 2u);
    expect_rect(two[0], 0, 0, 1, 1);
    expect_rect(two[1], 3, 3, 1, 1);
    EXPECT_EQ(changes_after({{0, 0}, {3, 3}}, 2).size(), 2u);  // as many as allowed stay apart
    const std::vector<display::FitRect> merged = changes_after({{0, 0}, {3, 3}}, 1);
    ASSERT_EQ(merged.size(), 1u);
    expect_rect(merged[0], 0, 0, 4, 4);
}

TEST(FrameChanges, TheWholeImageAfterALayoutChange) {
    display::FrameScaler scaler;
    display::scaler_take_frame(scaler, numbered_image(4, 4), kXrgb, {0, 0, 4, 4}, 4);
    const display::PixelLayout abgr{0, 8, 16, 0xff000000u};
    display::scaler_take_frame(scaler, numbered_image(4, 4), abgr, {0, 0, 4, 4}, 4);
    ASSERT_EQ(scaler.changes.size(), 1u);
    expect_rect(scaler.changes[0], 0, 0, 4, 4);
    EXPECT_EQ(scaler.pixels[5], display::pack_pixel(abgr, 1, 1, 7));
}

TEST(FrameChanges, TheWholeImageAfterASizeChange) {
    display::FrameScaler scaler;
    display::scaler_take_frame(scaler, numbered_image(4, 4), kXrgb, {0, 0, 4, 4}, 4);
    display::scaler_take_frame(scaler, numbered_image(2, 4), kXrgb, {0, 0, 4, 4}, 4);
    const std::vector<display::FitRect> all = scaler.changes;
    ASSERT_EQ(all.size(), 1u);
    expect_rect(all[0], 0, 0, 2, 4);
}

// Frames taken by the changes their renderer lists: only those rectangles are converted, the rest
// is kept from the frames before, and a frame that cannot follow the one before is taken whole.
TEST(TakenChanges, ConvertOnlyTheListedRectanglesAndKeepTheRest) {
    display::FrameScaler scaler;
    pc::RgbaImage image = numbered_image(4, 4);
    ASSERT_TRUE(display::scaler_take_changes(scaler, image, {}, kXrgb, {0, 0, 4, 4}, 4));
    ASSERT_EQ(scaler.changes.size(), 1u);  // nothing to follow: all of it
    expect_rect(scaler.changes[0], 0, 0, 4, 4);

    // Two pixels whiten; only the first is listed (as a renderer that knew of no other would).
    for (const std::size_t at : {std::size_t{5}, std::size_t{15}})
        for (std::size_t c = 0; c < 3; ++c) image.pixels[at * 4 + c] = 255;
    ASSERT_TRUE(display::scaler_take_changes(scaler, image, {{1, 1, 1, 1}, {9, 9, 2, 2}}, kXrgb, {0, 0, 4, 4}, 4));
    ASSERT_EQ(scaler.changes.size(), 1u);  // the one outside the image is dropped
    expect_rect(scaler.changes[0], 1, 1, 1, 1);
    EXPECT_EQ(scaler.pixels[5], display::pack_pixel(kXrgb, 255, 255, 255));
    EXPECT_EQ(scaler.pixels[15], numbered(3, 3));

    // More rectangles than allowed: one around them all.
    ASSERT_TRUE(display::scaler_take_changes(scaler, image, {{3, 0, 1, 1}, {0, 2, 1, 1}}, kXrgb, {0, 0, 4, 4}, 1));
    ASSERT_EQ(scaler.changes.size(), 1u);
    expect_rect(scaler.changes[0], 0, 0, 4, 3);

    // Forgotten (not drawn), or compared after: taken whole.
    display::scaler_forget(scaler);
    ASSERT_TRUE(display::scaler_take_changes(scaler, image, {}, kXrgb, {0, 0, 4, 4}, 4));
    expect_rect(scaler.changes.at(0), 0, 0, 4, 4);
    EXPECT_EQ(scaler.pixels[15], display::pack_pixel(kXrgb, 255, 255, 255));
    ASSERT_TRUE(display::scaler_take_frame(scaler, image, kXrgb, {0, 0, 4, 4}, 4));
    expect_rect(scaler.changes.at(0), 0, 0, 4, 4);
}

// Each pixel its own colour in images up to 4096 pixels a side.
pc::Rgb own_colour(int x, int y) {
    return pc::Rgb{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                   static_cast<std::uint8_t>((x >> 8) | (y >> 8) << 4)};
}

pc::RgbaImage own_colour_image(int width, int height) {
    pc::RgbaImage image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const pc::Rgb p = own_colour(x, y);
            image.pixels.insert(image.pixels.end(), {p.r, p.g, p.b, 255});
        }
    return image;
}

// The output pixels of out that are not what drawing source of image_w x image_h in fit puts
// there (drawn: where it said it drew), as a count; the first few reported.
int wrong_pixels(const Output& out, const display::FitRect& fit, int image_w, int image_h,
                 const display::FitRect& source, const display::FitRect& drawn) {
    int wrong = 0;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const bool inside = x >= drawn.x && x < drawn.x + drawn.w && y >= drawn.y && y < drawn.y + drawn.h;
            const int sx = static_cast<int>(static_cast<std::int64_t>(x - fit.x) * image_w / fit.w);
            const int sy = static_cast<int>(static_cast<std::int64_t>(y - fit.y) * image_h / fit.h);
            const bool shown =
                inside && sx >= source.x && sx < source.x + source.w && sy >= source.y && sy < source.y + source.h;
            const std::uint32_t expected = inside ? pc::pack_pixel(kXrgb, own_colour(sx, sy)) : kUntouched;
            if ((out.at(x, y) != expected || inside != shown) && ++wrong <= 3)
                ADD_FAILURE() << image_w << " wide into " << fit.w << ", source from column " << source.x
                              << ": wrong pixel at " << x << "," << y;
        }
    return wrong;
}

// Wider images, as windows show them: every output pixel of each source rectangle drawn (whole,
// or starting at an odd column) is the image pixel at floor(o * image / fit) of its offset o in
// the fit, in any step of columns (enlarged, one to one, reduced) and at the row's last columns.
TEST(Scale, WideRowsShowTheirNearestImagePixelInEveryRectangle) {
    struct Case {
        int image_w, image_h;
        display::FitRect fit;
        int output_w, output_h;
    };
    const Case cases[] = {
        {720, 540, {0, 0, 1024, 768}, 1024, 768},  // a bordered 640 x 480 mode in a 1024 x 768 window
        {640, 400, {3, 1, 1021, 766}, 1027, 768},  // odd widths and offsets
        {13, 5, {2, 1, 29, 11}, 33, 13},           // more than double
        {37, 9, {0, 0, 37, 9}, 37, 9},             // one to one
        {64, 8, {1, 0, 41, 6}, 43, 6},             // reduced: columns more than one apart
        {7, 3, {0, 0, 7, 3}, 7, 3},                // narrower than a step of four
    };
    for (const Case& c : cases) {
        display::FrameScaler scaler;
        ASSERT_TRUE(display::scaler_take_frame(scaler, own_colour_image(c.image_w, c.image_h), kXrgb, c.fit, 4));
        const int odd = c.image_w / 3 | 1;
        for (const display::FitRect& source :
             {display::scaler_whole_image(scaler), display::FitRect{odd, 1, c.image_w - odd, c.image_h - 1}}) {
            Output out(c.output_w, c.output_h);
            const display::FitRect drawn = display::scaler_draw(scaler, source, out.target());
            EXPECT_EQ(wrong_pixels(out, c.fit, c.image_w, c.image_h, source, drawn), 0);
        }
    }
}

// numbered_image repacked: the same colours in another packing.
pc::RgbaImage repacked(const pc::RgbaImage& image, const pc::PixelPacking& packing) {
    pc::RgbaImage out = image;
    out.packing = packing;
    for (std::size_t at = 0; at + 4 <= image.pixels.size(); at += 4) {
        const std::uint32_t pixel =
            pc::pack_pixel(packing, pc::Rgb{image.pixels[at], image.pixels[at + 1], image.pixels[at + 2]});
        std::memcpy(&out.pixels[at], &pixel, 4);
    }
    return out;
}

// Frames taken by their changes in whatever packing they come (the window's own, drawn from as
// they are; RGBA; another, converted), the packing changing from frame to frame: each frame's
// window shows what a new scaler draws of it whole, and the border's fill takes its colour.
TEST(TakenChanges, EveryPackingDrawsTheSameWindow) {
    const pc::PixelPacking bgrx{8, 16, 24, 0xFFu};
    struct Frame {
        const char* name;
        pc::PixelPacking packing;
        std::vector<pc::PixelRect> changes;  // where it differs from the frame before
        std::uint8_t red;                    // of pixel (2, 1)
    };
    const std::vector<Frame> frames = {
        {"first, in the window's layout", kXrgb, {}, 10},       {"a pixel", kXrgb, {{2, 1, 1, 1}}, 20},
        {"RGBA, whole", pc::kRgbaPacking, {{0, 0, 9, 5}}, 30},  {"RGBA, a pixel", pc::kRgbaPacking, {{2, 1, 1, 1}}, 40},
        {"the layout again", kXrgb, {{0, 0, 9, 5}}, 50},        {"another packing", bgrx, {{0, 0, 9, 5}}, 60},
        {"another packing, a pixel", bgrx, {{2, 1, 1, 1}}, 70},
    };
    const display::FitRect fit{1, 0, 22, 12};
    const pc::PixelRect active{1, 1, 7, 3};
    display::FrameScaler kept;
    Output window(24, 12);
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.name);
        pc::RgbaImage rgba = numbered_image(9, 5);
        rgba.pixels[std::size_t{9 + 2} * 4] = frame.red;
        const pc::RgbaImage image = repacked(rgba, frame.packing);
        ASSERT_TRUE(display::scaler_take_changes(kept, image, frame.changes, kXrgb, fit, 4, &active));
        for (const display::FitRect& change : kept.changes) display::scaler_draw(kept, change, window.target());
        EXPECT_EQ(display::scaler_pixel(kept, 0, 0), numbered(0, 0));
        EXPECT_EQ(display::scaler_pixel(kept, 2, 1), display::pack_pixel(kXrgb, frame.red, 1, 7));

        display::FrameScaler fresh;
        Output whole(24, 12);
        ASSERT_TRUE(display::scaler_take_frame(fresh, rgba, kXrgb, fit, 4));
        display::scaler_draw(fresh, display::scaler_whole_image(fresh), whole.target());
        EXPECT_EQ(window.pixels, whole.pixels);
    }
}

TEST(Scale, ARowOfOneColourDrawsAsTheRowsAroundIt) {
    pc::RgbaImage image = numbered_image(3, 3);
    for (std::size_t x = 0; x < 3; ++x)
        std::copy_n(&image.pixels[std::size_t{8} * 4], 4, &image.pixels[(3 + x) * 4]);  // row 1: (2, 2)
    display::FrameScaler scaler;
    ASSERT_TRUE(display::scaler_take_frame(scaler, image, kXrgb, {1, 0, 5, 5}, 4));
    Output out(7, 5);
    display::scaler_draw(scaler, {1, 0, 2, 3}, out.target());  // columns 1-2 only
    const int source_x[] = {0, 0, 1, 1, 2}, source_y[] = {0, 0, 1, 1, 2};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            const int fx = x - 1;
            const bool drawn = fx >= 2 && fx < 5;
            const std::uint32_t expected = !drawn             ? kUntouched
                                           : source_y[y] == 1 ? numbered(2, 2)
                                                              : numbered(source_x[fx], source_y[y]);
            EXPECT_EQ(out.at(x, y), expected) << "at " << x << "," << y;
        }
}

}  // namespace
