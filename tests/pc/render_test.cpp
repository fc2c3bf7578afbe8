// Rendering the virtual display: text cells through the font, blink, the cursor, 40 columns,
// graphics through the palette and the border around it all.
#include <gtest/gtest.h>

#include "pc/font.h"
#include "pc/render.h"
#include "pc/video.h"
#include "psf_builder.h"
#include "support/program_run.h"

namespace {

constexpr std::uint8_t kSolid = 1;    // every pixel ink
constexpr std::uint8_t kTopLeft = 2;  // the left half of the top row ink, the rest paper
constexpr std::uint8_t kYellowOnBlue = 0x1E;

struct Pixel {
    std::uint8_t r, g, b, a;
    bool operator==(const Pixel&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Pixel& p) {
    return os << "(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.a) << ")";
}

constexpr Pixel kBlack{0, 0, 0, 255}, kBlue{0, 0, 0xAA, 255}, kYellow{0xFF, 0xFF, 0x55, 255},
    kLightGrey{0xAA, 0xAA, 0xAA, 255}, kRed{0xAA, 0, 0, 255};

Pixel pixel(const pc::RgbaImage& image, int x, int y) {
    const std::uint8_t* p =
        image.pixels.data() +
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
    return Pixel{p[0], p[1], p[2], p[3]};
}

void put_cell(int row, int column, std::uint8_t character, std::uint8_t attribute) {
    std::uint8_t* cell =
        pc::text_memory() + std::ptrdiff_t{row} * pc::text_bytes_per_row() + std::ptrdiff_t{column} * 2;
    cell[0] = character;
    cell[1] = attribute;
}

class Render : public ::testing::Test {
protected:
    void SetUp() override {
        pc::set_video_mode(pc::text_mode_80());
        pc::set_cursor_shape(0x20, 0);  // hidden unless a test shows it
        const std::string path = (dir.path() / "test.psf").string();
        dir.write("test.psf", pctest::psf1_font([](int c, int row) -> std::uint8_t {
                      if (c == kSolid) return 0xFF;
                      if (c == kTopLeft) return row == 0 ? 0xF0 : 0;
                      return 0;
                  }));
        std::string message;
        ASSERT_TRUE(pc::load_font_from(path, message)) << message;
    }
    void TearDown() override { pc::unload_font(); }

    pc::RgbaImage active(bool blink_on = true) {
        pc::RgbaImage image;
        pc::render_active(image, blink_on);
        return image;
    }
    qbtest::TempDir dir;
};

TEST_F(Render, TextCellForegroundAndBackground) {
    put_cell(3, 5, kTopLeft, kYellowOnBlue);
    const pc::RgbaImage image = active();
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 400);
    EXPECT_EQ(pixel(image, 5 * 8, 3 * 16), kYellow);
    EXPECT_EQ(pixel(image, 5 * 8 + 3, 3 * 16), kYellow);
    EXPECT_EQ(pixel(image, 5 * 8 + 4, 3 * 16), kBlue);
    EXPECT_EQ(pixel(image, 5 * 8, 3 * 16 + 1), kBlue);
    EXPECT_EQ(pixel(image, 5 * 8 - 1, 3 * 16), kBlack);  // the blank cell before: attribute 7, space
    EXPECT_EQ(pixel(image, 6 * 8, 3 * 16), kBlack);
}

TEST_F(Render, BlinkingCellShowsOnlyItsBackgroundInTheOffPhase) {
    put_cell(0, 0, kSolid, 0x80 | kYellowOnBlue);
    put_cell(0, 1, kSolid, kYellowOnBlue);
    EXPECT_EQ(pixel(active(true), 0, 0), kYellow);
    const pc::RgbaImage off = active(false);
    EXPECT_EQ(pixel(off, 0, 0), kBlue);
    EXPECT_EQ(pixel(off, 8, 0), kYellow);  // not blinking: always shown
}

TEST_F(Render, BackgroundIsThreeBitsWithBit7Blinking) {
    put_cell(0, 0, ' ', 0xF4);  // blink, light grey background (7, not white), red foreground
    EXPECT_EQ(pixel(active(), 0, 0), kLightGrey);
}

TEST_F(Render, TextColoursComeFromThePalette) {
    pc::set_palette_entry(14, {1, 2, 3});
    put_cell(0, 0, kSolid, kYellowOnBlue);
    EXPECT_EQ(pixel(active(), 0, 0), (Pixel{1, 2, 3, 255}));
}

TEST_F(Render, FortyColumnsDrawEachGlyphTwiceAsWide) {
    pc::set_video_mode(pc::text_mode_40());
    pc::set_cursor_shape(0x20, 0);
    put_cell(2, 1, kTopLeft, kYellowOnBlue);  // byte offset 2 * 80 + 2
    EXPECT_EQ(pc::text_memory()[2 * 80 + 2], kTopLeft);
    const pc::RgbaImage image = active();
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 400);
    EXPECT_EQ(pixel(image, 16, 32), kYellow);
    EXPECT_EQ(pixel(image, 16 + 7, 32), kYellow);
    EXPECT_EQ(pixel(image, 16 + 8, 32), kBlue);
    EXPECT_EQ(pixel(image, 16 + 15, 32), kBlue);
    EXPECT_EQ(pixel(image, 32, 32), kBlack);
}

TEST_F(Render, CursorShowsInTheForegroundDuringTheOnPhase) {
    pc::set_cursor_shape(6, 7);  // the normal underline
    pc::set_cursor_position(4, 9);
    put_cell(4, 9, ' ', 0x1C);  // light red on blue
    const Pixel light_red{0xFF, 0x55, 0x55, 255};
    const pc::RgbaImage on = active(true);
    EXPECT_EQ(pixel(on, 9 * 8 + 3, 4 * 16 + 13), light_red);
    EXPECT_EQ(pixel(on, 9 * 8 + 3, 4 * 16 + 14), light_red);
    EXPECT_EQ(pixel(on, 9 * 8 + 3, 4 * 16 + 12), kBlue);
    EXPECT_EQ(pixel(on, 9 * 8 + 3, 4 * 16 + 15), kBlue);
    EXPECT_EQ(pixel(active(false), 9 * 8 + 3, 4 * 16 + 13), kBlue);
}

TEST_F(Render, HiddenCursorIsNotDrawn) {
    pc::set_cursor_shape(0x14, 0);
    pc::set_cursor_position(0, 0);
    put_cell(0, 0, ' ', kYellowOnBlue);
    for (int y = 0; y < 16; ++y) EXPECT_EQ(pixel(active(true), 0, y), kBlue) << y;
}

TEST_F(Render, WithoutAFontCellsShowTheirBackground) {
    pc::unload_font();
    put_cell(0, 0, kSolid, kYellowOnBlue);
    EXPECT_EQ(pixel(active(), 0, 0), kBlue);
}

TEST_F(Render, TextBorderIsTheOverscanColourAroundTheActiveArea) {
    pc::set_overscan(4);
    put_cell(0, 0, kSolid, kYellowOnBlue);
    put_cell(24, 79, kSolid, 0x0F);
    pc::DisplayFrame frame;
    pc::render_display(frame, true);
    EXPECT_EQ(frame.active_width, 640);
    EXPECT_EQ(frame.active_height, 400);
    EXPECT_EQ(frame.active_x, 40);
    EXPECT_EQ(frame.active_y, 25);
    ASSERT_EQ(frame.image.width, 720);
    ASSERT_EQ(frame.image.height, 450);
    EXPECT_EQ(pixel(frame.image, 0, 0), kRed);
    EXPECT_EQ(pixel(frame.image, 39, 25), kRed);
    EXPECT_EQ(pixel(frame.image, 40, 24), kRed);
    EXPECT_EQ(pixel(frame.image, 40, 25), kYellow);
    EXPECT_EQ(pixel(frame.image, 40 + 639, 25 + 399), (Pixel{0xFF, 0xFF, 0xFF, 255}));
    EXPECT_EQ(pixel(frame.image, 40 + 640, 25 + 399), kRed);
    EXPECT_EQ(pixel(frame.image, 40 + 639, 25 + 400), kRed);
    EXPECT_EQ(pixel(frame.image, 719, 449), kRed);
}

const pc::VideoMode kMode20{20, pc::ModeKind::Graphics, 320, 200, 256};

TEST_F(Render, GraphicsGoThroughThePalette) {
    pc::set_video_mode(kMode20);
    pc::framebuffer()[7 * 320 + 11] = 77;
    pc::framebuffer()[199 * 320 + 319] = 78;
    pc::set_palette_entry(77, {10, 20, 30});
    pc::set_palette_entry(78, {40, 50, 60});
    const pc::RgbaImage image = active();
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 200);
    EXPECT_EQ(pixel(image, 11, 7), (Pixel{10, 20, 30, 255}));
    EXPECT_EQ(pixel(image, 319, 199), (Pixel{40, 50, 60, 255}));
    EXPECT_EQ(pixel(image, 12, 7), kBlack);
}

TEST_F(Render, GraphicsBorderIsAPaletteEntry) {
    pc::set_video_mode(kMode20);
    pc::set_palette_entry(200, {90, 80, 70});
    pc::set_overscan(200);
    pc::DisplayFrame frame;
    pc::render_display(frame, true);
    EXPECT_EQ(frame.image.width, 320 + 2 * 20);
    EXPECT_EQ(frame.image.height, 200 + 2 * 12);
    EXPECT_EQ(pixel(frame.image, 0, 0), (Pixel{90, 80, 70, 255}));
    EXPECT_EQ(pixel(frame.image, 20, 12), kBlack);
}

// The wide mode fills its display to the edges: its frame is the active area alone, whatever the
// border register holds.
TEST_F(Render, ABorderlessModeHasNoBorder) {
    pc::set_video_mode(pc::VideoMode{29, pc::ModeKind::DirectColour, 32, 18, 1 << 24, true});
    pc::set_overscan(4);
    std::uint8_t* corner = pc::direct_framebuffer();
    corner[0] = 10, corner[1] = 20, corner[2] = 30;
    pc::DisplayFrame frame;
    pc::render_display(frame, true);
    EXPECT_EQ(frame.active_x, 0);
    EXPECT_EQ(frame.active_y, 0);
    EXPECT_EQ(frame.active_width, 32);
    EXPECT_EQ(frame.active_height, 18);
    ASSERT_EQ(frame.image.width, 32);
    ASSERT_EQ(frame.image.height, 18);
    EXPECT_EQ(pixel(frame.image, 0, 0), (Pixel{10, 20, 30, 255}));
    EXPECT_EQ(pixel(frame.image, 31, 17), kBlack);
}

TEST(VideoAdapter, ModeSetBlanksTheScreenAndResetsCursorBorderAndPalette) {
    pc::set_video_mode(pc::text_mode_80());
    put_cell(10, 10, 'X', 0x4F);
    pc::set_cursor_position(5, 6);
    pc::set_cursor_shape(0x20, 0);
    pc::set_overscan(3);
    pc::set_palette_entry(1, {1, 1, 1});
    pc::set_video_mode(pc::text_mode_40());
    EXPECT_EQ(pc::text_memory()[10 * 160 + 20], ' ');
    EXPECT_EQ(pc::text_memory()[10 * 160 + 21], 0x07);
    EXPECT_EQ(pc::text_memory()[pc::kTextMemoryBytes - 1], 0x07);
    EXPECT_EQ(pc::cursor_row(), 0);
    EXPECT_EQ(pc::cursor_column(), 0);
    EXPECT_TRUE(pc::cursor_visible());
    EXPECT_EQ(pc::overscan(), 0);
    EXPECT_EQ(pc::palette_entry(1).b, 0xAA);
    EXPECT_EQ(pc::text_columns(), 40);
    EXPECT_EQ(pc::text_bytes_per_row(), 80);
}

TEST(VideoAdapter, FewColourModesStartWithThePcColours) {
    pc::set_video_mode(pc::VideoMode{6, pc::ModeKind::Graphics, 640, 200, 2});
    EXPECT_EQ(pc::palette_entry(1).g, 0xFF);
    pc::set_video_mode(pc::VideoMode{4, pc::ModeKind::Graphics, 320, 200, 4});
    EXPECT_EQ(pc::palette_entry(1).r, 0x55);  // light cyan
    EXPECT_EQ(pc::palette_entry(2).g, 0x55);  // light magenta
    EXPECT_EQ(pc::palette_entry(3).b, 0xFF);  // white
    pc::set_video_mode(pc::text_mode_80());
    EXPECT_EQ(pc::framebuffer(), nullptr);
    EXPECT_EQ(pc::framebuffer_width(), 0);
    EXPECT_EQ(pc::palette_entry(3).r, 0x00);  // cyan again
}

TEST(VideoAdapter, DefaultPaletteIsTheVgaOne) {
    struct Entry {
        int index;
        std::uint8_t r, g, b;
    };
    const Entry entries[] = {{0, 0, 0, 0},      {1, 0, 0, 0xAA},         {6, 0xAA, 0x55, 0}, {15, 0xFF, 0xFF, 0xFF},
                             {16, 0, 0, 0},     {31, 0xFF, 0xFF, 0xFF},  {32, 0, 0, 0xFF},   {36, 0xFF, 0, 0xFF},
                             {40, 0xFF, 0, 0},  {44, 0xFF, 0xFF, 0},     {48, 0, 0xFF, 0},   {52, 0, 0xFF, 0xFF},
                             {104, 0, 0, 0x71}, {247, 0x2C, 0x30, 0x41}, {248, 0, 0, 0},     {255, 0, 0, 0}};
    for (const Entry& e : entries) {
        const pc::Rgb c = pc::default_palette_entry(e.index);
        EXPECT_EQ(c.r, e.r) << e.index;
        EXPECT_EQ(c.g, e.g) << e.index;
        EXPECT_EQ(c.b, e.b) << e.index;
    }
}

// A text screen of its own (the host view): its cells, not text memory's, in the CGA colours
// whatever the machine's palette holds, bit 7 never blinking.
TEST_F(Render, ATextScreenOfItsOwnDrawsItsCellsInTheDefaultColours) {
    put_cell(0, 0, kSolid, kYellowOnBlue);  // the machine's screen must not show through
    pc::set_palette_entry(14, pc::Rgb{1, 2, 3});
    constexpr int kColumns = 3, kRows = 2;
    std::uint8_t cells[kColumns * kRows * 2] = {};
    for (int i = 0; i < kColumns * kRows; ++i) cells[i * 2 + 1] = 0x07;  // blanks, grey on black
    cells[std::size_t{1 * kColumns + 2} * 2] = kTopLeft;                 // row 1, column 2
    cells[std::size_t{1 * kColumns + 2} * 2 + 1] = 0x80 | kYellowOnBlue;
    pc::RgbaImage image;
    pc::render_text_screen(cells, kColumns, kRows, image);
    ASSERT_EQ(image.width, kColumns * 8);
    ASSERT_EQ(image.height, kRows * 16);
    EXPECT_EQ(pixel(image, 0, 0), kBlack);
    EXPECT_EQ(pixel(image, 2 * 8, 16), kYellow);
    EXPECT_EQ(pixel(image, 2 * 8 + 4, 16), kBlue);
    EXPECT_EQ(pixel(image, 2 * 8, 17), kBlue);
    EXPECT_EQ(pixel(image, 2 * 8 - 1, 16), kBlack);
}

}  // namespace
