// PCX headers, the mode chosen for them, and pictures from independent encoders drawn pixel by pixel.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "frontend/script/virtual_machine.h"
#include "kit/kit.h"
#include "kit/picture_check.h"
#include "pc/video.h"
#include "support/program_run.h"

namespace {

using kittest::mismatches;
using kittest::picture_path;
using kittest::read_ppm;

// Builds a PCX header without any picture data, which is enough for choosing a mode. Both corners
// are inclusive, so a 320-pixel width is xmin 0 and xmax 319. Bytes not set here stay zero,
// including the 16-colour palette.
std::array<std::uint8_t, kPcxHeaderBytes> header_for(int bits, int planes, int xmin, int ymin, int xmax, int ymax) {
    std::array<std::uint8_t, kPcxHeaderBytes> h{};
    h[0] = 10;
    h[1] = 5;
    h[2] = 1;
    h[3] = static_cast<std::uint8_t>(bits);
    const int words[] = {xmin, ymin, xmax, ymax};
    // The four corner values are 16-bit words, low byte first, at offsets 4, 6, 8 and 10. An xmax
    // of 419 (0x1A3) is stored as A3 01.
    for (std::size_t i = 0; i < 4; ++i) {
        h[4 + i * 2] = static_cast<std::uint8_t>(words[i] & 0xFF);
        h[5 + i * 2] = static_cast<std::uint8_t>(words[i] >> 8);
    }
    h[65] = static_cast<std::uint8_t>(planes);
    // Bytes in one plane's line, rounded up to an even number: 321 pixels of 2 bits are 642 bits,
    // (642 + 15) / 16 = 41 words, so 82 bytes.
    const int bpl = ((xmax - xmin + 1) * bits + 15) / 16 * 2;
    h[66] = static_cast<std::uint8_t>(bpl & 0xFF);
    h[67] = static_cast<std::uint8_t>((bpl >> 8) & 0xFF);
    return h;
}

// A picture format and size with the mode it must get; -1 means that no mode suits it.
struct ModeChoice {
    const char* name;
    int bits, planes, width, height;
    int expected;
};
void PrintTo(const ModeChoice& c, std::ostream* os) { *os << c.name; }

class PcxModeChoice : public ::testing::TestWithParam<ModeChoice> {};

// Neighbouring rows probe the limits: 640 x 200 in two colours fits mode 6, one line more needs
// the 350 lines of mode 16, and 256 colours at 320 x 201 skip from mode 20 to mode 24.
TEST_P(PcxModeChoice, IsTheSmallestModeWithEnoughPixelsAndColours) {
    const ModeChoice& c = GetParam();
    const auto h = header_for(c.bits, c.planes, 0, 0, c.width - 1, c.height - 1);
    EXPECT_EQ(kit_pcx_mode(h.data()), c.expected);
}

// Bits times planes gives the depth, so 1 bit in 3 planes is 8 colours and takes a 16-colour mode.
// True colour gets mode 28 even when larger than its 1024 x 768 screen, up to 8192 across and 8192
// * 6144 = 50331648 pixels: 8193 x 100 fails on width alone, 8192 x 6145 on the pixel count.
INSTANTIATE_TEST_SUITE_P(
    Table, PcxModeChoice,
    ::testing::Values(ModeChoice{"Mono320x200", 1, 1, 320, 200, 4}, ModeChoice{"Mono640x200", 1, 1, 640, 200, 6},
                      ModeChoice{"Mono640x201", 1, 1, 640, 201, 16}, ModeChoice{"Mono640x480", 1, 1, 640, 480, 17},
                      ModeChoice{"Cga2Planes", 1, 2, 320, 200, 4}, ModeChoice{"CgaPacked", 2, 1, 320, 200, 4},
                      ModeChoice{"Cga321Wide", 2, 1, 321, 200, 14}, ModeChoice{"Eight3Planes", 1, 3, 64, 48, 13},
                      ModeChoice{"Ega4Planes", 1, 4, 320, 200, 13}, ModeChoice{"EgaPacked", 4, 1, 320, 200, 13},
                      ModeChoice{"Ega640x350", 1, 4, 640, 350, 16}, ModeChoice{"Ega640x351", 1, 4, 640, 351, 18},
                      ModeChoice{"Ega640x400", 1, 4, 640, 400, 18}, ModeChoice{"Ega640x401", 1, 4, 640, 401, 18},
                      ModeChoice{"Mono640x400", 1, 1, 640, 400, 17}, ModeChoice{"EgaPacked640x400", 4, 1, 640, 400, 18},
                      ModeChoice{"Ega800x600", 1, 4, 800, 600, 26}, ModeChoice{"Vga320x200", 8, 1, 320, 200, 20},
                      ModeChoice{"Vga320x201", 8, 1, 320, 201, 24}, ModeChoice{"Vga321x200", 8, 1, 321, 200, 24},
                      ModeChoice{"Vga640x480", 8, 1, 640, 480, 25}, ModeChoice{"Vga641x480", 8, 1, 641, 480, 26},
                      ModeChoice{"Vga1024x768", 8, 1, 1024, 768, 27}, ModeChoice{"OnePixel", 8, 1, 1, 1, 20},
                      ModeChoice{"TooWide", 8, 1, 1025, 768, -1}, ModeChoice{"TooTall", 1, 1, 1024, 769, -1},
                      ModeChoice{"Huge", 8, 1, 65536, 65536, -1}, ModeChoice{"TrueColour", 8, 3, 64, 48, 28},
                      ModeChoice{"TrueColourWithOpacity", 8, 4, 64, 48, 28},
                      ModeChoice{"TrueColourLargerThanTheScreen", 8, 3, 8192, 6144, 28},
                      ModeChoice{"TrueColourTooWide", 8, 3, 8193, 100, -1},
                      ModeChoice{"TrueColourTooManyPixels", 8, 3, 8192, 6145, -1},
                      ModeChoice{"EightBitTwoPlanes", 8, 2, 64, 48, -1},
                      ModeChoice{"TwoBitTwoPlanes", 2, 2, 64, 48, -1}, ModeChoice{"FiveBits", 1, 5, 64, 48, -1},
                      ModeChoice{"NoPlanes", 8, 0, 64, 48, -1}, ModeChoice{"NoBits", 0, 1, 64, 48, -1}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(PcxModeChoiceWindow, UsesTheSizeBetweenTheCornersNotTheirPlace) {
    // 419 - 100 + 1 = 320 and 249 - 50 + 1 = 200. Judged by its far corner instead, the picture
    // would no longer fit mode 20.
    EXPECT_EQ(kit_pcx_mode(header_for(8, 1, 100, 50, 419, 249).data()), 20);
}

TEST(PcxModeChoiceWindow, ReversedOrEmptyCornersHaveNoMode) {
    EXPECT_EQ(kit_pcx_mode(header_for(8, 1, 10, 0, 9, 10).data()), -1);  // width 0
    EXPECT_EQ(kit_pcx_mode(header_for(8, 1, 10, 0, 5, 10).data()), -1);  // negative width
    EXPECT_EQ(kit_pcx_mode(header_for(8, 1, 0, 10, 10, 2).data()), -1);  // negative height
    auto not_pcx = header_for(8, 1, 0, 0, 63, 47);
    not_pcx[0] = 11;
    EXPECT_EQ(kit_pcx_mode(not_pcx.data()), -1);
}

class PcxFiles : public kittest::PictureTest {
protected:
    qbtest::TempDir dir_;

    std::string temp_file(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::string path = (dir_.path() / name).string();
        kittest::write_bytes(path, bytes);
        return path;
    }
};

TEST_F(PcxFiles, HeaderIsTheFirst128Bytes) {
    const std::string path = picture_path("vga_8x1.pcx");
    std::array<std::uint8_t, kPcxHeaderBytes> header{};
    ASSERT_EQ(kit_pcx_header(path.c_str(), header.data()), 0);
    const std::vector<std::uint8_t> file = kittest::read_bytes(path);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), file.begin()));
    // The text after the log line's first space must name the path exactly as it was passed in.
    EXPECT_EQ(script::log_lines().back().substr(script::log_lines().back().find(' ') + 1), "open " + path + " ok");
}

TEST_F(PcxFiles, HeaderRefusesMissingShortAndForeignFiles) {
    std::vector<std::uint8_t> foreign = kittest::read_bytes(picture_path("vga_8x1.pcx"));
    foreign[0] = 0x0B;
    // One byte less than a full header. The bytes are copied from the foreign file, so the first
    // one has to be put back to 10; otherwise the file would have two faults and the length check
    // would not be tested by itself.
    std::vector<std::uint8_t> short_file(foreign.begin(), foreign.begin() + 127);
    short_file[0] = 10;
    std::array<std::uint8_t, kPcxHeaderBytes> header{};
    EXPECT_NE(kit_pcx_header((dir_.path() / "NONE.PCX").c_str(), header.data()), 0);
    EXPECT_NE(kit_pcx_header(temp_file("SHORT.PCX", short_file).c_str(), header.data()), 0);
    EXPECT_NE(kit_pcx_header(temp_file("FOREIGN.PCX", foreign).c_str(), header.data()), 0);
    EXPECT_NE(kit_pcx_header(temp_file("EMPTY.PCX", {}).c_str(), header.data()), 0);
}

// The mode is the one the header must lead to, not a setting handed to the kit.
struct PcxPicture {
    const char* name;  // fixture stem: .pcx and its .ppm
    int mode;
};
void PrintTo(const PcxPicture& c, std::ostream* os) { *os << c.name; }

class PcxPictures : public PcxFiles, public ::testing::WithParamInterface<PcxPicture> {};

// Follows the whole path of a picture: read the header, choose a mode from it, set that mode, then
// draw from the file. Drawing comes last because it uses the mode that is current and does not
// pick one.
TEST_P(PcxPictures, DrawEveryPixelInTheSourceColours) {
    const std::string path = picture_path(std::string(GetParam().name) + ".pcx");
    const kittest::Ppm truth = read_ppm(picture_path(std::string(GetParam().name) + ".ppm"));
    ASSERT_GT(truth.width, 0);
    std::array<std::uint8_t, kPcxHeaderBytes> header{};
    ASSERT_EQ(kit_pcx_header(path.c_str(), header.data()), 0);
    const int mode = kit_pcx_mode(header.data());
    EXPECT_EQ(mode, GetParam().mode);
    kit_set_mode(mode);
    EXPECT_EQ(kit_show_pcx(path.c_str(), 0), 0);
    // Colours are compared through the palette, so the kit may number them as it likes as long as
    // each pixel shows the right red, green and blue.
    EXPECT_EQ(mismatches(truth, 0, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Encoders, PcxPictures,
                         ::testing::Values(PcxPicture{"mono_1x1", 4}, PcxPicture{"cga_1x2", 4},
                                           PcxPicture{"cga_2x1", 4}, PcxPicture{"ega_1x4", 13},
                                           PcxPicture{"ega_4x1", 13}, PcxPicture{"vga_8x1", 20},
                                           PcxPicture{"vga_im", 20}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

// Overwrites two bytes in place, low byte first, to match the header's words. The file must
// already reach offset + 1, and the value must fit in 16 bits.
void set_word(std::vector<std::uint8_t>& file, std::size_t offset, int value) {
    file[offset] = static_cast<std::uint8_t>(value & 0xFF);
    file[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

TEST_F(PcxFiles, DrawsAtTheHeadersCornerAndNothingElse) {
    std::vector<std::uint8_t> file = kittest::read_bytes(picture_path("ega_1x4.pcx"));
    const kittest::Ppm truth = read_ppm(picture_path("ega_1x4.ppm"));
    // All four corner words move together, so the size and the encoded data still agree. As the
    // far corner is inclusive, a 64-pixel width starting at 30 would end at 30 + 64 - 1 = 93.
    set_word(file, 4, 30);
    set_word(file, 6, 20);
    set_word(file, 8, 30 + truth.width - 1);
    set_word(file, 10, 20 + truth.height - 1);
    const std::string path = temp_file("MOVED.PCX", file);
    kit_set_mode(13);
    ASSERT_EQ(kit_show_pcx(path.c_str(), 0), 0);
    EXPECT_EQ(mismatches(truth, 30, 20), 0);
    // Setting the mode blanked the screen, so a non-zero pixel outside the rectangle must have
    // been drawn by the call.
    int outside = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const bool inside = x >= 30 && x < 30 + truth.width && y >= 20 && y < 20 + truth.height;
            if (!inside && pc::framebuffer()[y * 320 + x] != 0) ++outside;
        }
    EXPECT_EQ(outside, 0);
}

TEST_F(PcxFiles, APictureHangingOffTheScreenIsClipped) {
    std::vector<std::uint8_t> file = kittest::read_bytes(picture_path("vga_8x1.pcx"));
    const kittest::Ppm truth = read_ppm(picture_path("vga_8x1.ppm"));
    // From (300, 190) a 320 x 200 screen has room for only 20 columns and 10 rows.
    set_word(file, 4, 300);
    set_word(file, 6, 190);
    set_word(file, 8, 300 + truth.width - 1);
    set_word(file, 10, 190 + truth.height - 1);
    kit_set_mode(20);
    EXPECT_EQ(kit_show_pcx(temp_file("EDGE.PCX", file).c_str(), 0), 0);
    // Only the first pixel is compared, because the full comparison counts picture pixels beyond
    // the right and bottom edges as mismatches.
    const pc::Rgb corner = pc::palette_entry(pc::framebuffer()[190 * 320 + 300]);
    EXPECT_EQ(corner.r, truth.rgb[0]);
    EXPECT_EQ(corner.g, truth.rgb[1]);
    EXPECT_EQ(corner.b, truth.rgb[2]);
}

TEST_F(PcxFiles, The256ColourPaletteIsTheOneBeforeTheEndWhateverPrecedesIt) {
    // Padding after the data that holds the palette marker must not be taken for the palette.
    std::vector<std::uint8_t> file = kittest::read_bytes(picture_path("vga_8x1.pcx"));
    const std::vector<std::uint8_t> padding = {12, 0x55, 0xAA, 12, 0};
    // The palette block is the last 769 bytes: the marker 12 and 256 * 3 = 768 colour bytes.
    // Inserting in front of it keeps the real block at the end, while a search forward from the
    // data would meet the false marker first.
    file.insert(file.end() - 769, padding.begin(), padding.end());
    kit_set_mode(20);
    ASSERT_EQ(kit_show_pcx(temp_file("PADDED.PCX", file).c_str(), 0), 0);
    EXPECT_EQ(mismatches(read_ppm(picture_path("vga_8x1.ppm")), 0, 0), 0);
}

TEST_F(PcxFiles, MonochromeIsBlackAndWhiteWhateverTheHeaderPaletteSays) {
    std::vector<std::uint8_t> file = kittest::read_bytes(picture_path("mono_1x1.pcx"));
    const std::array<std::uint8_t, 6> red_blue = {255, 0, 0, 0, 0, 255};
    // The header palette starts at offset 16 with three bytes per colour, so this makes colour 0
    // red and colour 1 blue. The truth stays the unaltered picture's, so neither may show.
    std::copy(red_blue.begin(), red_blue.end(), file.begin() + 16);
    kit_set_mode(4);
    ASSERT_EQ(kit_show_pcx(temp_file("RB.PCX", file).c_str(), 0), 0);
    EXPECT_EQ(mismatches(read_ppm(picture_path("mono_1x1.ppm")), 0, 0), 0);
}

TEST_F(PcxFiles, AModeOfFewerColoursKeepsTheLowBitsOfEachIndex) {
    const std::string path = picture_path("vga_8x1.pcx");
    kit_set_mode(20);
    ASSERT_EQ(kit_show_pcx(path.c_str(), 0), 0);
    const std::vector<std::uint8_t> full(pc::framebuffer(), pc::framebuffer() + std::ptrdiff_t{320} * 200);
    kit_set_mode(13);
    ASSERT_EQ(kit_show_pcx(path.c_str(), 0), 0);
    for (int i = 0; i < 320 * 200; ++i) ASSERT_EQ(pc::framebuffer()[i], full[static_cast<std::size_t>(i)] & 0x0F) << i;
}

TEST_F(PcxFiles, NothingIsDrawnInATextMode) {
    kit_set_mode(3);
    // The snapshot holds the mode number, text memory and palette, so a refused picture may not
    // even load its colours.
    const kittest::Screen before = kittest::screen_now();
    EXPECT_NE(kit_show_pcx(picture_path("vga_8x1.pcx").c_str(), 0), 0);
    EXPECT_EQ(kittest::screen_now(), before);
}

}  // namespace
