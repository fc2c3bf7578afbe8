// Drawing only what changed: after every step of a show (text written, a blink, the cursor moving,
// the border stepping, a palette fade, a mode set, an animation's frames, a direct-colour picture)
// the kept frame is pixel for pixel the frame drawn afresh, every pixel that changed lies in a
// listed rectangle, and a step that changes a cell or a frame's spans lists only that.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "frontend/script/virtual_machine.h"
#include "pc/animation.h"
#include "pc/font.h"
#include "pc/render.h"
#include "pc/render_changes.h"
#include "pc/video.h"
#include "psf_builder.h"
#include "support/program_run.h"

namespace {

const pc::VideoMode kMode20{20, pc::ModeKind::Graphics, 320, 200, 256};
const pc::VideoMode kDirect{28, pc::ModeKind::DirectColour, 64, 48, 1 << 24};
const pc::VideoMode kBorderless{28, pc::ModeKind::DirectColour, 64, 48, 1 << 24, true};
constexpr int kMargin80 = 640 / pc::kBorderDivisor, kMarginY = 400 / pc::kBorderDivisor;

void put_cell(int row, int column, std::uint8_t character, std::uint8_t attribute) {
    std::uint8_t* cell =
        pc::text_memory() + std::ptrdiff_t{row} * pc::text_bytes_per_row() + std::ptrdiff_t{column} * 2;
    cell[0] = character;
    cell[1] = attribute;
    pc::display_changed();
}

void put_pixel(int x, int y, std::uint8_t index) {
    pc::framebuffer()[y * pc::framebuffer_width() + x] = index;
    pc::display_changed();
}

// Two frames over a 10 x 8 rectangle at (30, 40) that differ only in rows 2-3, columns 4-6.
pc::Animation two_frames() {
    pc::Animation a{30, 40, 10, 8, {}, 0};
    std::vector<std::uint8_t> first(80, 7), second(80, 7);
    for (std::size_t y = 2; y <= 3; ++y)
        for (std::size_t x = 4; x <= 6; ++x) second[(y * 10) + x] = 9;
    a.frames.push_back({first, 100});
    a.frames.push_back({second, 100});
    return a;
}

struct Step {
    const char* name;
    std::function<void()> act;
    bool blink_on;
    std::int64_t now_ms;
    // The rectangles expected, when the step pins them down; else only the frame is checked.
    bool exact;
    std::vector<pc::PixelRect> rects;
};

bool covered(const std::vector<pc::PixelRect>& rects, int x, int y) {
    for (const pc::PixelRect& r : rects)
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
    return false;
}

class RenderChanges : public ::testing::Test {
protected:
    void SetUp() override {
        script::reset();
        pc::set_video_mode(pc::text_mode_80());
        const std::string path = (dir.path() / "test.psf").string();
        // Every glyph different: rows of its code turned by the row.
        dir.write("test.psf",
                  pctest::psf1_font([](int c, int row) { return static_cast<std::uint8_t>(c ^ (row * 37)); }));
        std::string message;
        ASSERT_TRUE(pc::load_font_from(path, message)) << message;
    }
    void TearDown() override {
        pc::set_video_mode(pc::text_mode_80());
        pc::unload_font();
    }

    // Each step drawn into kept frames of three packings (RGBA, as a window's XRGB, and B, G, R
    // from the top byte down), each checked against a fresh frame of its packing, and all showing
    // the same colours.
    void run(const std::vector<Step>& steps) {
        const pc::PixelPacking packings[] = {pc::kRgbaPacking, {16, 8, 0, 0}, {8, 16, 24, 0xFFu}};
        pc::LiveFrame lives[3];
        for (std::size_t i = 0; i < 3; ++i) lives[i].frame.image.packing = packings[i];
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            if (step.act) step.act();
            for (pc::LiveFrame& live : lives) {
                SCOPED_TRACE(live.frame.image.packing.r_shift);
                check_step(live, step);
            }
            const pc::RgbaImage& rgba = lives[0].frame.image;
            for (std::size_t i = 1; i < 3; ++i) {
                const pc::RgbaImage& other = lives[i].frame.image;
                ASSERT_EQ(other.pixels.size(), rgba.pixels.size());
                for (std::size_t at = 0; at + 4 <= rgba.pixels.size(); at += 4) {
                    std::uint32_t pixel = 0;
                    std::memcpy(&pixel, &other.pixels[at], 4);
                    const pc::Rgb colour = pc::unpack_pixel(other.packing, pixel);
                    ASSERT_TRUE(colour.r == rgba.pixels[at] && colour.g == rgba.pixels[at + 1] &&
                                colour.b == rgba.pixels[at + 2])
                        << "packing " << i << " shows another colour at pixel " << at / 4;
                }
            }
        }
    }

    static void check_step(pc::LiveFrame& live, const Step& step) {
        const pc::RgbaImage before = live.frame.image;
        pc::render_changes(live, step.blink_on, step.now_ms);
        pc::DisplayFrame fresh;
        fresh.image.packing = live.frame.image.packing;
        pc::render_display(fresh, step.blink_on, step.now_ms);
        ASSERT_EQ(live.frame.image.width, fresh.image.width);
        ASSERT_EQ(live.frame.image.height, fresh.image.height);
        EXPECT_EQ(live.frame.active_x, fresh.active_x);
        EXPECT_EQ(live.frame.active_y, fresh.active_y);
        ASSERT_TRUE(live.frame.image.pixels == fresh.image.pixels) << "the kept frame differs from a fresh one";
        if (before.width == fresh.image.width && before.height == fresh.image.height) {
            const std::size_t count = before.pixels.size() / 4;
            for (std::size_t at = 0; at < count; ++at) {
                if (std::memcmp(&before.pixels[at * 4], &fresh.image.pixels[at * 4], 4) == 0) continue;
                const int x = static_cast<int>(at % static_cast<std::size_t>(before.width));
                const int y = static_cast<int>(at / static_cast<std::size_t>(before.width));
                ASSERT_TRUE(covered(live.changes, x, y)) << "unlisted change at " << x << "," << y;
            }
        }
        if (!step.exact) return;
        ASSERT_EQ(live.changes.size(), step.rects.size());
        for (std::size_t i = 0; i < step.rects.size(); ++i) {
            EXPECT_EQ(live.changes[i].x, step.rects[i].x) << i;
            EXPECT_EQ(live.changes[i].y, step.rects[i].y) << i;
            EXPECT_EQ(live.changes[i].w, step.rects[i].w) << i;
            EXPECT_EQ(live.changes[i].h, step.rects[i].h) << i;
        }
    }
    qbtest::TempDir dir;
};

// The image rectangle of text cells [column0, column1) of row at 80 columns.
pc::PixelRect cells80(int row, int column0, int column1) {
    return {kMargin80 + column0 * 8, kMarginY + row * 16, (column1 - column0) * 8, 16};
}

TEST_F(RenderChanges, TextScreenDrawsTheCellsWrittenBlinkingAndUnderTheCursor) {
    const pc::PixelRect whole{0, 0, 640 + 2 * kMargin80, 400 + 2 * kMarginY};
    run({
        {"first frame", [] { pc::set_cursor_position(3, 4); }, true, 0, true, {whole}},
        {"nothing changed", nullptr, true, 0, true, {}},
        {"cursor blinks off", nullptr, false, 0, true, {cells80(3, 4, 5)}},
        {"cursor blinks on", nullptr, true, 0, true, {cells80(3, 4, 5)}},
        {"two cells written",
         [] { put_cell(10, 20, 'A', 0x1E), put_cell(10, 23, 'B', 0x4F); },
         true,
         0,
         true,
         {cells80(10, 20, 24)}},
        {"the same bytes again", [] { put_cell(10, 20, 'A', 0x1E); }, true, 0, true, {}},
        {"cursor moves", [] { pc::set_cursor_position(12, 0); }, true, 0, true, {cells80(3, 4, 5), cells80(12, 0, 1)}},
        {"cursor shape", [] { pc::set_cursor_shape(0, 7); }, true, 0, true, {cells80(12, 0, 1)}},
        {"a blinking cell", [] { put_cell(20, 70, 'C', 0x80 | 0x1E); }, true, 0, true, {cells80(20, 70, 71)}},
        {"blink phase off", nullptr, false, 0, true, {cells80(12, 0, 1), cells80(20, 70, 71)}},
        {"border step", [] { pc::set_overscan(4); }, false, 0, false, {}},
        {"another colour in the palette",
         [] {
             pc::set_palette_entry(100, {1, 2, 3});
         },
         false,
         0,
         true,
         {}},
        {"a text colour faded",
         [] {
             pc::set_palette_entry(1, {0, 0, 90});
         },
         false,
         0,
         false,
         {}},
        {"cursor hidden", [] { pc::set_cursor_shape(0x20, 0); }, true, 0, false, {}},
        {"forty columns",
         [] { pc::set_video_mode(pc::text_mode_40()), put_cell(1, 39, 'D', 0x2F); },
         true,
         0,
         true,
         {whole}},
        {"a forty-column cell",
         [] { put_cell(1, 2, 'E', 0x3F); },
         true,
         0,
         true,
         {{kMargin80 + 2 * 16, kMarginY + 16, 16, 16}}},
    });
}

TEST_F(RenderChanges, BorderStepDrawsOnlyTheBorder) {
    run({
        {"first frame", nullptr, true, 0, false, {}},
        {"border step",
         [] { pc::set_overscan(2); },
         true,
         0,
         true,
         {{0, 0, 720, kMarginY},
          {0, kMarginY + 400, 720, kMarginY},
          {0, kMarginY, kMargin80, 400},
          {kMargin80 + 640, kMarginY, kMargin80, 400}}},
    });
}

TEST_F(RenderChanges, AnimationFramesDrawOnlyTheSpansThatDiffer) {
    constexpr int mx = 320 / pc::kBorderDivisor, my = 200 / pc::kBorderDivisor;
    run({
        {"picture", [] { pc::set_video_mode(kMode20), put_pixel(1, 1, 5); }, true, 0, false, {}},
        {"animation starts",
         [] { ASSERT_TRUE(pc::start_animation(two_frames())); },
         true,
         0,
         true,
         {{mx + 30, my + 40, 10, 8}}},
        {"same frame", nullptr, true, 50, true, {}},
        {"blink means nothing here", nullptr, false, 60, true, {}},
        {"second frame", nullptr, true, 100, true, {{mx + 34, my + 42, 3, 2}}},
        {"back to the first", nullptr, true, 200, true, {{mx + 34, my + 42, 3, 2}}},
        {"the kit draws a pixel", [] { put_pixel(100, 150, 3); }, true, 210, true, {{mx + 100, my + 150, 1, 1}}},
        {"a fade step",
         [] {
             pc::set_palette_entry(7, {9, 9, 9});
         },
         true,
         220,
         false,
         {}},
        {"animation stops", [] { pc::stop_animation(); }, true, 230, true, {{mx + 30, my + 40, 10, 8}}},
        {"border", [] { pc::set_overscan(200); }, true, 230, false, {}},
    });
}

TEST_F(RenderChanges, DirectColourDrawsTheRowsWritten) {
    constexpr int mx = 64 / pc::kBorderDivisor, my = 48 / pc::kBorderDivisor;
    run({
        {"picture", [] { pc::set_video_mode(kDirect); }, true, 0, false, {}},
        {"two pixels",
         [] {
             std::uint8_t* fb = pc::direct_framebuffer();
             fb[std::ptrdiff_t{5 * 64 + 10} * 3] = 200;
             fb[(std::ptrdiff_t{6 * 64 + 12} * 3) + 2] = 100;
             pc::display_changed();
         },
         true,
         0,
         true,
         {{mx + 10, my + 5, 3, 2}}},
        {"nothing", nullptr, false, 0, true, {}},
        {"a borderless mode of the same size",
         [] { pc::set_video_mode(kBorderless); },
         true,
         0,
         true,
         {{0, 0, 64, 48}}},
        {"a pixel at the edge",
         [] {
             pc::direct_framebuffer()[0] = 1;
             pc::display_changed();
         },
         true,
         0,
         true,
         {{0, 0, 1, 1}}},
        {"no border to step", [] { pc::set_overscan(3); }, true, 0, true, {}},
        {"back to text", [] { pc::set_video_mode(pc::text_mode_80()); }, true, 0, false, {}},
    });
}

// A frame asked for in another packing (the window's changed) is drawn whole in it.
TEST_F(RenderChanges, AnotherPackingDrawsTheWholeFrameInIt) {
    pc::set_video_mode(kMode20);
    put_pixel(3, 4, 9);
    pc::LiveFrame live;
    pc::render_changes(live, true, 0);
    pc::render_changes(live, true, 0);
    ASSERT_TRUE(live.changes.empty());
    live.frame.image.packing = {16, 8, 0, 0};
    pc::render_changes(live, true, 0);
    ASSERT_EQ(live.changes.size(), 1u);
    EXPECT_EQ(live.changes[0].w, live.frame.image.width);
    EXPECT_EQ(live.changes[0].h, live.frame.image.height);
    pc::DisplayFrame fresh;
    fresh.image.packing = {16, 8, 0, 0};
    pc::render_display(fresh, true, 0);
    EXPECT_TRUE(live.frame.image.pixels == fresh.image.pixels);
}

TEST(RenderTextScreenChanges, DrawsOnlyTheCellsThatDifferAsTheWholeRenderDoes) {
    constexpr int columns = 6, rows = 3;
    constexpr std::size_t row_bytes = std::size_t{columns} * 2;
    std::vector<std::uint8_t> before(row_bytes * rows, 0x07), now = before;
    now[row_bytes + 4] = 'x';   // cell 2
    now[row_bytes + 9] = 0x1F;  // cell 4's attribute
    pc::RgbaImage image;
    std::vector<pc::PixelRect> changes;
    pc::render_text_screen_changes(before.data(), nullptr, columns, rows, image, changes);
    ASSERT_EQ(changes.size(), 3u);  // every row, the first time
    pc::render_text_screen_changes(now.data(), before.data(), columns, rows, image, changes);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].x, 16);
    EXPECT_EQ(changes[0].y, 16);
    EXPECT_EQ(changes[0].w, 24);
    EXPECT_EQ(changes[0].h, 16);
    pc::RgbaImage fresh;
    pc::render_text_screen(now.data(), columns, rows, fresh);
    EXPECT_TRUE(image.pixels == fresh.pixels);
}

}  // namespace
