// Damaged, truncated, oversized and foreign picture files: never a crash or a stray read or write
// (run under the sanitizer build), and nothing drawn that the file does not hold.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "frontend/script/virtual_machine.h"
#include "kit/kit.h"
#include "kit/picture_check.h"
#include "pc/video.h"
#include "support/program_run.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes fixture(const char* name) { return kittest::read_bytes(kittest::picture_path(name)); }
Bytes first(Bytes b, std::size_t n) {
    b.resize(std::min(n, b.size()));
    return b;
}
Bytes with_word(Bytes b, std::size_t offset, int value) {
    b[offset] = static_cast<std::uint8_t>(value & 0xFF);
    b[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    return b;
}
Bytes with_byte(Bytes b, std::size_t offset, std::uint8_t value) {
    b[offset] = value;
    return b;
}
Bytes garbage(std::size_t n, std::uint8_t first_byte) {
    Bytes b(n);
    std::uint32_t x = 12345;
    for (auto& v : b) {
        x = x * 1103515245u + 12345u;
        v = static_cast<std::uint8_t>(x >> 16);
    }
    if (n > 0) b[0] = first_byte;
    return b;
}
// A GIF whose first frame claims width x height.
Bytes gif_frame_size(int width, int height) {
    Bytes b = fixture("local.gif");
    // Screen descriptor (7 bytes after "GIF89a"), a 2-entry global table, then the image descriptor.
    const std::size_t image = 6 + 7 + 6;
    if (b[image] != 0x2C) return {};
    b = with_word(b, image + 5, width);
    return with_word(b, image + 7, height);
}

struct Damage {
    const char* name;
    const char* file_name;
    std::function<Bytes()> make;
};

class DamagedPictures : public ::testing::TestWithParam<Damage> {
protected:
    void SetUp() override {
        script::reset();
        kit_reset_state();
        pc::set_video_mode(pc::text_mode_80());
    }
    qbtest::TempDir dir_;
};

TEST_P(DamagedPictures, AreDrawnAsFarAsTheyGoOrNotAtAll) {
    const std::string path = (dir_.path() / GetParam().file_name).string();
    kittest::write_bytes(path, GetParam().make());
    for (int mode : {4, 13, 20}) {
        kit_set_mode(mode);
        std::array<std::uint8_t, kPcxHeaderBytes> header{};
        if (kit_pcx_header(path.c_str(), header.data()) == 0) (void)kit_pcx_mode(header.data());
        (void)kit_show_pcx(path.c_str(), 0);
        (void)kit_show_gif(path.c_str(), 0);
        EXPECT_EQ(pc::video_mode().number, mode);
    }
}

const std::vector<Damage> kDamage = {
    {"EmptyPcx", "EMPTY.PCX", [] { return Bytes{}; }},
    {"HeaderOnlyPcx", "HEAD.PCX", [] { return first(fixture("vga_8x1.pcx"), 128); }},
    {"TruncatedPcx8", "CUT8.PCX", [] { return first(fixture("vga_8x1.pcx"), 700); }},
    {"TruncatedPcxPlanar", "CUT4.PCX", [] { return first(fixture("ega_1x4.pcx"), 300); }},
    {"TruncatedPcxPacked", "CUT2.PCX", [] { return first(fixture("cga_2x1.pcx"), 200); }},
    {"Huge8", "HUGE.PCX", [] { return with_word(with_word(fixture("vga_8x1.pcx"), 8, 65535), 10, 65535); }},
    {"HugePlanar", "HUGE4.PCX", [] { return with_word(with_word(fixture("ega_1x4.pcx"), 8, 65535), 10, 65535); }},
    {"ZeroWidth", "ZERO.PCX", [] { return with_word(with_word(fixture("vga_8x1.pcx"), 4, 10), 8, 9); }},
    {"ShortScanLines8", "BPL8.PCX", [] { return with_word(fixture("vga_8x1.pcx"), 66, 2); }},
    {"ShortScanLinesPlanar", "BPL4.PCX", [] { return with_word(fixture("ega_1x4.pcx"), 66, 1); }},
    {"LongScanLines", "BPLX.PCX", [] { return with_word(fixture("vga_8x1.pcx"), 66, 65535); }},
    {"NoPlanes", "NOPL.PCX", [] { return with_byte(fixture("ega_1x4.pcx"), 65, 0); }},
    {"UnknownEncoding", "ENC.PCX", [] { return with_byte(fixture("ega_1x4.pcx"), 2, 7); }},
    {"GarbagePcx", "JUNK.PCX", [] { return garbage(5000, 10); }},
    {"EmptyGif", "EMPTY.GIF", [] { return Bytes{}; }},
    {"SignatureOnlyGif", "SIG.GIF", [] { return first(fixture("local.gif"), 6); }},
    {"TruncatedGif", "CUT.GIF", [] { return first(fixture("interlaced.gif"), 900); }},
    {"TruncatedLocalGif", "CUTL.GIF", [] { return first(fixture("local.gif"), 80); }},
    {"HugeFrameGif", "HUGE.GIF", [] { return gif_frame_size(65535, 65535); }},
    {"ZeroFrameGif", "ZERO.GIF", [] { return gif_frame_size(0, 0); }},
    {"GarbageGif", "JUNK.GIF", [] {
         Bytes b = garbage(3000, 'G');
         b[1] = 'I';
         b[2] = 'F';
         return b;
     }},
};

INSTANTIATE_TEST_SUITE_P(Files, DamagedPictures, ::testing::ValuesIn(kDamage),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(DamagedPictureSizes, OversizedHeadersHaveNoMode) {
    std::array<std::uint8_t, kPcxHeaderBytes> header{};
    const Bytes huge = with_word(with_word(fixture("vga_8x1.pcx"), 8, 65535), 10, 65535);
    std::copy_n(huge.begin(), kPcxHeaderBytes, header.begin());
    EXPECT_LT(kit_pcx_mode(header.data()), 0);
}

TEST(DamagedPictureSizes, ATruncatedPictureKeepsTheRowsItHolds) {
    script::reset();
    kit_reset_state();
    qbtest::TempDir dir;
    const std::string path = (dir.path() / "CUT.PCX").string();
    kittest::write_bytes(path, first(fixture("ega_4x1.pcx"), 600));
    kit_set_mode(13);
    EXPECT_NE(kit_show_pcx(path.c_str(), 0), 0);
    const kittest::Ppm truth = kittest::read_ppm(kittest::picture_path("ega_4x1.ppm"));
    kittest::Ppm top_row = truth;
    top_row.height = 1;
    top_row.rgb.resize(static_cast<std::size_t>(truth.width) * 3);
    EXPECT_EQ(kittest::mismatches(top_row, 0, 0), 0);
}

TEST(DamagedPictureSizes, ATruncatedGifKeepsThePixelsItHolds) {
    script::reset();
    kit_reset_state();
    qbtest::TempDir dir;
    const std::string path = (dir.path() / "CUT.GIF").string();
    kittest::write_bytes(path, first(fixture("local.gif"), 400));
    kit_set_mode(20);
    EXPECT_EQ(kit_show_gif(path.c_str(), 0), -2);
    kittest::Ppm top_row = kittest::read_ppm(kittest::picture_path("local.ppm"));
    top_row.height = 1;
    top_row.rgb.resize(static_cast<std::size_t>(top_row.width) * 3);
    EXPECT_EQ(kittest::mismatches(top_row, (320 - 64) / 2, (200 - 48) / 2), 0);
}

// Every fixture with random bytes changed (headers more often) and random lengths cut off, drawn in
// modes of each colour depth. The seed is fixed, so a failure repeats.
TEST(SeededDamage, NeverCrashesNorLeavesTheMode) {
    script::reset();
    kit_reset_state();
    kit_svga_init(1);
    qbtest::TempDir dir;
    const std::string path = (dir.path() / "DAMAGED.PIC").string();
    std::mt19937 random(20261222);
    for (const char* name : {"mono_1x1.pcx", "cga_1x2.pcx", "cga_2x1.pcx", "ega_1x4.pcx", "ega_4x1.pcx", "vga_8x1.pcx",
                             "vga_im.pcx", "interlaced.gif", "local.gif", "offset.gif", "large.gif"}) {
        const Bytes original = fixture(name);
        for (int n = 0; n < 300; ++n) {
            Bytes b = original;
            const std::size_t region = n % 3 == 0 ? std::min<std::size_t>(b.size(), 140) : b.size();
            for (std::uint32_t e = 0, edits = 1 + random() % 8; e < edits; ++e)
                b[random() % region] = static_cast<std::uint8_t>(random());
            if (n % 5 == 0) b.resize(random() % b.size());
            kittest::write_bytes(path, b);
            const int mode = n % 2 ? 20 : 13;
            kit_set_mode(mode);
            std::array<std::uint8_t, kPcxHeaderBytes> header{};
            if (kit_pcx_header(path.c_str(), header.data()) == 0) (void)kit_pcx_mode(header.data());
            (void)kit_show_pcx(path.c_str(), 0);
            (void)kit_show_gif(path.c_str(), 0);
            ASSERT_EQ(pc::video_mode().number, mode) << name << " " << n;
            script::clear_log();
        }
    }
}

// The same for the true-colour pictures and the animations, shown and checked; each file is
// checked under the name of its type.
TEST(SeededDamage, TrueColourPicturesAndAnimationsNeverCrashNorLeaveTheMode) {
    script::reset();
    kit_reset_state();
    kit_svga_init(1);
    qbtest::TempDir dir;
    std::mt19937 random(20261223);
    for (const char* name : {"photo_16x12.png", "photo_16x12.jpg", "photo_16x12.bmp", "photo_16x12.webp", "rgb_im.pcx",
                             "anim_previous.gif", "anim_hole.gif", "anim_colours.gif"}) {
        const std::string path = (dir.path() / ("DAMAGED." + std::string(std::strrchr(name, '.') + 1))).string();
        const Bytes original = fixture(name);
        for (int n = 0; n < 300; ++n) {
            Bytes b = original;
            const std::size_t region = n % 3 == 0 ? std::min<std::size_t>(b.size(), 60) : b.size();
            for (std::uint32_t e = 0, edits = 1 + random() % 8; e < edits; ++e)
                b[random() % region] = static_cast<std::uint8_t>(random());
            if (n % 5 == 0) b.resize(random() % b.size());
            kittest::write_bytes(path, b);
            (void)kit_check_picture(path.c_str());
            const int mode = n % 2 ? kKitTrueColour : kKitVga256;
            kit_set_mode(mode);
            (void)kit_show_photo(path.c_str(), 0);
            (void)kit_show_pcx(path.c_str(), 0);
            (void)kit_show_gif(path.c_str(), 0);
            ASSERT_EQ(pc::video_mode().number, mode) << name << " " << n;
            script::clear_log();
        }
    }
}

}  // namespace
