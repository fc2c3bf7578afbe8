// kit_check_picture: what it says of good, damaged, refused and scaled pictures, without drawing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "frontend/script/virtual_machine.h"
#include "kit/kit.h"
#include "kit/picture_check.h"
#include "pc/animation.h"
#include "pc/video.h"
#include "support/program_run.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes fixture(const char* name) { return kittest::read_bytes(kittest::picture_path(name)); }
Bytes cut(Bytes b, std::size_t drop) {
    b.resize(b.size() - drop);
    return b;
}
Bytes with_word(Bytes b, std::size_t offset, int value) {
    b[offset] = static_cast<std::uint8_t>(value & 0xFF);
    b[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    return b;
}
Bytes png_header(std::uint32_t width, std::uint32_t height) {
    Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
    b.insert(b.end(), {8, 2, 0, 0, 0, 0, 0, 0, 0});
    return b;
}
Bytes animated_webp() {
    Bytes b = {'R', 'I', 'F', 'F', 30, 0,    0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8',
               'X', 10,  0,   0,   0,  0x02, 0, 0, 0,   15,  0,   0,   11,  0,   0};
    return b;
}

struct CheckCase {
    const char* name;
    const char* file_name;
    std::function<Bytes()> make;  // null: no file at all
    bool svga;
    KitPictureVerdict verdict;
    const char* reason;  // a part of the reason, "" for ok
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class PictureChecks : public ::testing::TestWithParam<CheckCase> {
protected:
    void SetUp() override { kittest::start_clean(false); }
    qbtest::TempDir dir_;
};

TEST_P(PictureChecks, SayWhetherItShowsAsIntendedAndDrawNothing) {
    const CheckCase& c = GetParam();
    const std::string path = (dir_.path() / c.file_name).string();
    if (c.make) kittest::write_bytes(path, c.make());
    if (c.svga) kit_svga_init(1);
    pc::text_memory()[0] = 'Q';
    const kittest::Screen before = kittest::screen_now();
    const KitPictureCheck check = kit_check_picture(path.c_str());
    EXPECT_EQ(check.verdict, c.verdict) << check.reason;
    EXPECT_NE(check.reason.find(c.reason), std::string::npos) << check.reason;
    EXPECT_EQ(check.reason.empty(), c.verdict == kKitPictureOk) << check.reason;
    EXPECT_EQ(kittest::screen_now(), before);
    EXPECT_EQ(pc::animation(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PictureChecks,
    ::testing::Values(
        CheckCase{"Pcx256", "A.PCX", [] { return fixture("vga_8x1.pcx"); }, false, kKitPictureOk, ""},
        CheckCase{"Pcx24", "PHOTO.PCX", [] { return fixture("rgb_im.pcx"); }, true, kKitPictureOk, ""},
        CheckCase{"Gif", "A.GIF", [] { return fixture("local.gif"); }, false, kKitPictureOk, ""},
        CheckCase{"Animation", "A.GIF", [] { return fixture("anim_previous.gif"); }, false, kKitPictureOk, ""},
        CheckCase{"Png", "A.PNG", [] { return fixture("photo_16x12.png"); }, true, kKitPictureOk, ""},
        CheckCase{"Jpeg", "A.JPEG", [] { return fixture("photo_16x12.jpg"); }, true, kKitPictureOk, ""},
        CheckCase{"Bmp", "A.BMP", [] { return fixture("photo_16x12.bmp"); }, true, kKitPictureOk, ""},
        CheckCase{"Webp", "A.WEBP", [] { return fixture("photo_16x12.webp"); }, true, kKitPictureOk, ""},
        CheckCase{"PngNamedJpg", "A.JPG", [] { return fixture("photo_16x12.png"); }, true, kKitPictureOk, ""},
        // A HEIF name holds its own type: a PNG so named is not shown as a PNG.
        CheckCase{"PngNamedHeic", "A.HEIC", [] { return fixture("photo_16x12.png"); }, true, kKitPictureDamaged,
                  "not a HEIC, HEIF or AVIF file"},
        CheckCase{"TextType", "TEAM.TXT",
                  [] {
                      return Bytes{'h', 'i'};
                  },
                  true, kKitPictureUnknownType, "no picture type"},
        CheckCase{"Missing", "GONE.PNG", nullptr, true, kKitPictureDamaged, "cannot be opened: No such file"},
        CheckCase{"TextNamedGif", "NOTES.GIF",
                  [] {
                      return Bytes{'h', 'e', 'l', 'l', 'o'};
                  },
                  true, kKitPictureDamaged, "not a GIF"},
        CheckCase{"TruncatedPcx", "CUT.PCX", [] { return cut(fixture("vga_8x1.pcx"), 1500); }, false,
                  kKitPictureDamaged, "ends early"},
        CheckCase{"PcxWithoutItsPalette", "NOPAL.PCX", [] { return cut(fixture("vga_8x1.pcx"), 769); }, false,
                  kKitPictureDamaged, "palette"},
        CheckCase{"TruncatedGif", "CUT.GIF", [] { return cut(fixture("interlaced.gif"), 300); }, false,
                  kKitPictureDamaged, "ends early"},
        CheckCase{"TruncatedAnimation", "CUT.GIF", [] { return cut(fixture("anim_none.gif"), 30); }, false,
                  kKitPictureDamaged, "at frame 2"},
        CheckCase{"TruncatedJpeg", "CUT.JPG", [] { return cut(fixture("photo_16x12.jpg"), 40); }, true,
                  kKitPictureDamaged, "ends early"},
        CheckCase{"TruncatedPng", "CUT.PNG", [] { return cut(fixture("photo_16x12.png"), 200); }, true,
                  kKitPictureDamaged, "decoder"},
        CheckCase{"GarbagePng", "JUNK.PNG", [] { return Bytes(500, 0x5A); }, true, kKitPictureDamaged,
                  "not a PNG, JPEG"},
        CheckCase{"Pcx24WithoutSvga", "PHOTO.PCX", [] { return fixture("rgb_im.pcx"); }, false, kKitPictureRefused,
                  "SVGA modes are off"},
        CheckCase{"PngWithoutSvga", "A.PNG", [] { return fixture("photo_16x12.png"); }, false, kKitPictureRefused,
                  "SVGA modes are off"},
        CheckCase{"HugePcx", "HUGE.PCX",
                  [] { return with_word(with_word(fixture("vga_8x1.pcx"), 8, 65535), 10, 65535); }, true,
                  kKitPictureRefused, "65536 x 65536, larger than any mode"},
        CheckCase{"HugePng", "HUGE.PNG", [] { return png_header(60000, 60000); }, true, kKitPictureRefused,
                  "60000 x 60000"},
        CheckCase{"PcxLayout", "ODD.PCX",
                  [] {
                      Bytes b = fixture("vga_8x1.pcx");
                      b[65] = 2;
                      return b;
                  },
                  true, kKitPictureRefused, "8 bits in 2 planes"},
        CheckCase{"AnimatedWebp", "MOVE.WEBP", animated_webp, true, kKitPictureRefused, "animated WebP"},
        // 640 x 400 fits the 640 x 480 mode of SVGA, not the 320 x 200 one without it.
        CheckCase{"LargeGifWithSvga", "BIG.GIF", [] { return fixture("large.gif"); }, true, kKitPictureOk, ""},
        CheckCase{"LargeGifWithoutSvga", "BIG.GIF", [] { return fixture("large.gif"); }, false, kKitPictureScaled,
                  "a picture of 640 x 400, shown scaled down to 320 x 200 in the 320 x 200 mode"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(PictureCheckLimits, AnAnimationTooLargeToPlayIsRefused) {
    kittest::start_clean(false);
    qbtest::TempDir dir;
    // 4097 frames of one pixel each, as the animation tests build them.
    Bytes b = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 255, 255, 0, 0, 0, 255};
    for (int i = 0; i < 4097; ++i) b.insert(b.end(), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0});
    b.push_back(0x3B);
    const std::string path = (dir.path() / "MANY.GIF").string();
    kittest::write_bytes(path, b);
    const KitPictureCheck check = kit_check_picture(path.c_str());
    EXPECT_EQ(check.verdict, kKitPictureRefused);
    EXPECT_NE(check.reason.find("only the first is shown"), std::string::npos) << check.reason;
}

}  // namespace

namespace {

// A 24-bit BMP of width x height, one grey: the smallest photo file to write by hand.
Bytes grey_bmp(int width, int height) {
    const int row = (width * 3 + 3) / 4 * 4;
    const auto put32 = [](Bytes& b, std::uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    Bytes b = {'B', 'M'};
    put32(b, static_cast<std::uint32_t>(54 + row * height));
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(width));
    put32(b, static_cast<std::uint32_t>(height));
    b.insert(b.end(), {1, 0, 24, 0});
    put32(b, 0);
    put32(b, static_cast<std::uint32_t>(row * height));
    for (int i = 0; i < 4; ++i) put32(b, 0);
    b.resize(b.size() + static_cast<std::size_t>(row * height), 0x80);
    return b;
}

// A photo enlarged more than 4 times into the 1024 x 768 screen shows as intended, but the check
// warns that it will look blocky; one enlarged 4 times or less, or reduced, is not warned of.
TEST(PictureCheckWarnings, APhotoEnlargedMoreThanFourTimesWillLookBlocky) {
    kittest::start_clean(false);
    kit_svga_init(1);
    qbtest::TempDir dir;
    const std::string path = (dir.path() / "A.BMP").string();
    for (const auto& [width, height, warning] :
         {std::tuple{204, 153, "a picture of 204 x 153, enlarged 5 times to 1020 x 765: it will look blocky"},
          std::tuple{205, 154, ""}, std::tuple{100, 400, ""}, std::tuple{2048, 1536, ""}}) {
        kittest::write_bytes(path, grey_bmp(width, height));
        const KitPictureCheck check = kit_check_picture(path.c_str());
        EXPECT_EQ(check.verdict, kKitPictureOk) << width << " x " << height << ": " << check.reason;
        EXPECT_EQ(check.warning.substr(0, std::string(warning).size()), warning) << check.warning;
        EXPECT_EQ(check.warning.empty(), *warning == '\0') << check.warning;
    }
}

}  // namespace
