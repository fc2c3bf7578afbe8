// True-colour pictures (PNG, JPEG, BMP, WebP, HEIC, AVIF, 24-bit PCX) against ImageMagick as the independent
// decoder: each file is made by ImageMagick, shown in the direct-colour mode, and compared with
// ImageMagick's own decoding of the same file after the same fit (-sample for a whole-factor
// enlargement, -scale, which averages the area each pixel covers, for a reduction). The rest of
// the screen must be black.
#include <gtest/gtest.h>

#include <string>

#include "frontend/script/virtual_machine.h"
#include "kit/kit.h"
#include "kit/picture_check.h"
#include "kit/picture_types.h"
#include "kit/true_colour.h"
#include "pc/video.h"
#include "support/program_run.h"

namespace {

using kittest::convert;

// A picture from ImageMagick: how it is made, where the fit puts it.
struct Photo {
    const char* name;
    const char* file;     // the name it is written as (upper case, as media lists give them)
    const char* options;  // convert's options between the source and the file
    const char* format;   // an output format prefix such as "PNG8:", or ""
    int source_w, source_h;
    int x, y, w, h;             // where it lands on 1024 x 768
    int tolerance;              // per channel: rounding of the averages; a lossy decoder's own choices
    const char* truth_options;  // convert's options for the truth before the resize
};

void PrintTo(const Photo& p, std::ostream* os) { *os << p.name; }

class TrueColourPictures : public kittest::PlasmaPictureTest<7>, public ::testing::WithParamInterface<Photo> {};

TEST_P(TrueColourPictures, ShowTheWholePictureFittedAsImageMagickDecodesIt) {
    const Photo& p = GetParam();
    if (!made()) GTEST_SKIP() << "ImageMagick's convert is needed";
    const std::string size = std::to_string(p.source_w) + "x" + std::to_string(p.source_h) + "!";
    const std::string path = at(p.file);
    ASSERT_TRUE(convert(plasma_path() + " -resize " + size + " -depth 8 " + p.options + " " + p.format + path))
        << p.name;

    const bool enlarged = p.w >= p.source_w;  // by a whole factor, 1 included
    const std::string fit =
        (enlarged ? " -sample " : " -scale ") + std::to_string(p.w) + "x" + std::to_string(p.h) + "!";
    ASSERT_TRUE(convert(path + " " + p.truth_options + fit + " -depth 8 -type truecolor PPM:" + at("truth.ppm")));
    const kittest::Ppm truth = kittest::read_ppm(at("truth.ppm"));
    ASSERT_EQ(truth.width, p.w);

    ASSERT_EQ(kit_set_mode(kKitTrueColour), 0);
    const KitPictureType* type = kit_picture_type(path.c_str());
    ASSERT_NE(type, nullptr);
    if (type->header_ok != nullptr) {
        ASSERT_EQ(type->header_ok(path.c_str()), 0);
    }
    EXPECT_EQ(type->show(path.c_str(), 0), 0);
    EXPECT_EQ(kit_check_picture(path.c_str()).verdict, kKitPictureOk) << kit_check_picture(path.c_str()).reason;
    const kittest::DirectDifference d = kittest::direct_difference(truth, p.x, p.y, p.tolerance);
    EXPECT_EQ(d.over, 0) << "largest difference " << d.worst;
    EXPECT_EQ(kittest::lit_outside(p.x, p.y, p.w, p.h), 0);
}

constexpr const char* kPlain = "";
constexpr const char* kOnBlack = "-background black -alpha remove";

constexpr const char* kTranslucent = "-alpha set -channel A -fx 'i/w' +channel";

INSTANTIATE_TEST_SUITE_P(
    ImageMagick, TrueColourPictures,
    ::testing::Values(
        // Small enough for a whole factor: 10 times 100 x 75 is 1000 x 750, pixel for pixel blocks.
        Photo{"PngEnlargedTenTimes", "ART.PNG", "", "", 100, 75, 12, 9, 1000, 750, 0, kPlain},
        // Larger than the screen: averaged down to fit.
        Photo{"PngReduced", "BIG.PNG", "", "", 1300, 975, 0, 0, 1024, 768, 1, kPlain},
        Photo{"PngWideKeepsItsAspect", "WIDE.PNG", "", "", 2000, 500, 0, 256, 1024, 256, 1, kPlain},
        Photo{"PngTallKeepsItsAspect", "TALL.PNG", "", "", 300, 900, 384, 0, 256, 768, 1, kPlain},
        // Fits once, not twice: shown as it is, centred.
        Photo{"PngAsItIs", "MID.PNG", "", "", 600, 500, 212, 134, 600, 500, 0, kPlain},
        Photo{"PngIndexed", "PAL.PNG", "-colors 50", "PNG8:", 160, 120, 32, 24, 960, 720, 0, kPlain},
        Photo{"PngTranslucentOnBlack", "GLASS.PNG", kTranslucent, "PNG32:", 200, 150, 12, 9, 1000, 750, 1, kOnBlack},
        Photo{"JpegReduced", "PHOTO.JPG", "-quality 90", "", 1280, 960, 0, 0, 1024, 768, 2, kPlain},
        Photo{"JpegEnlarged", "SMALL.JPEG", "-quality 90", "", 320, 240, 32, 24, 960, 720, 0, kPlain},
        // A 12-megapixel photo is decoded at half its size, a very wide one at an eighth, then
        // averaged down from the decoder's planes. ImageMagick's decode of the whole picture is
        // itself up to 1 from libjpeg-turbo's, and the eighth is shown as decoded, each pixel its
        // block's average rounded once: 3 from ImageMagick's on a few (reduction_test.cpp holds
        // the scaled decodes to the exact average of libjpeg-turbo's whole picture).
        Photo{"JpegTwelveMegapixels", "PHONE.JPG", "-quality 90", "", 4000, 3000, 0, 0, 1024, 768, 2, kPlain},
        Photo{"JpegDecodedAtAnEighth", "WIDE.JPG", "-quality 90", "", 8192, 1024, 0, 320, 1024, 128, 3, kPlain},
        Photo{"Bmp24", "TEAM.BMP", "", "BMP3:", 512, 384, 0, 0, 1024, 768, 0, kPlain},
        Photo{"BmpIndexed", "LOGO.BMP", "-colors 16 -type palette", "BMP3:", 256, 192, 0, 0, 1024, 768, 0, kPlain},
        Photo{"BmpTranslucentOnBlack", "ALPHA.BMP", kTranslucent, "BMP:", 128, 96, 0, 0, 1024, 768, 1, kOnBlack},
        Photo{"WebpLossless", "CLEAN.WEBP", "-define webp:lossless=true", "", 500, 400, 262, 184, 500, 400, 0, kPlain},
        Photo{"WebpLossyReduced", "SHOT.WEBP", "-quality 80", "", 1100, 825, 0, 0, 1024, 768, 2, kPlain},
        // Opaque WebPs go to libwebp, translucent ones to SDL2_image, which lays them on black.
        Photo{"WebpTranslucentOnBlack", "GLASS.WEBP",
              "-alpha set -channel A -fx 'i/w' +channel -define webp:lossless=true", "", 200, 150, 12, 9, 1000, 750, 1,
              kOnBlack},
        // HEIF files through libheif: as phones write them (HEVC) and AV1. ImageMagick turns their
        // YCbCr into RGB with its own rounding: up to 8 a channel apart.
        Photo{"HeicReduced", "PHONE.HEIC", "-quality 80", "", 1600, 1200, 0, 0, 1024, 768, 8, kPlain},
        Photo{"HeicEnlarged", "SMALL.HEIF", "-quality 90", "HEIC:", 320, 240, 32, 24, 960, 720, 8, kPlain},
        Photo{"AvifAsItIs", "SHOT.AVIF", "-quality 80", "", 600, 500, 212, 134, 600, 500, 8, kPlain},
        Photo{"AvifTranslucentOnBlack", "GLASS.AVIF", kTranslucent, "", 200, 150, 12, 9, 1000, 750, 2, kOnBlack},
        // ImageMagick's defaults for a photo: 24 bits in three planes, run-length encoded.
        Photo{"Pcx24FromImageMagicksDefaults", "PHOTO.PCX", "", "", 1280, 960, 0, 0, 1024, 768, 1, kPlain},
        Photo{"Pcx24Enlarged", "SMALL.PCX", "", "", 333, 250, 12, 9, 999, 750, 0, kPlain},
        // With transparency ImageMagick writes a fourth plane of opacity.
        Photo{"Pcx32TranslucentOnBlack", "GLASS.PCX", kTranslucent, "", 160, 120, 32, 24, 960, 720, 1, kOnBlack}),
    [](const auto& p) { return std::string(p.param.name); });

struct FitCase {
    const char* name;
    int picture_w, picture_h;
    kit::TrueColourFit fit;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class TrueColourFitting : public ::testing::TestWithParam<FitCase> {};

TEST_P(TrueColourFitting, IsTheLargestWholeFactorOrTheLargestReductionThatFits) {
    const FitCase& c = GetParam();
    const kit::TrueColourFit fit = kit::fit_true_colour(c.picture_w, c.picture_h, 1024, 768);
    EXPECT_EQ(fit.x, c.fit.x);
    EXPECT_EQ(fit.y, c.fit.y);
    EXPECT_EQ(fit.width, c.fit.width);
    EXPECT_EQ(fit.height, c.fit.height);
    EXPECT_EQ(fit.factor, c.fit.factor);
}

INSTANTIATE_TEST_SUITE_P(Table, TrueColourFitting,
                         ::testing::Values(FitCase{"OnePixel", 1, 1, {128, 0, 768, 768, 768}},
                                           FitCase{"ExactlyTheScreen", 1024, 768, {0, 0, 1024, 768, 1}},
                                           FitCase{"HalfTheScreen", 512, 384, {0, 0, 1024, 768, 2}},
                                           FitCase{"OneMoreThanHalf", 513, 384, {255, 192, 513, 384, 1}},
                                           FitCase{"OneWiderThanTheScreen", 1025, 768, {0, 0, 1024, 767, 0}},
                                           FitCase{"WideStrip", 4000, 10, {0, 382, 1024, 3, 0}},
                                           FitCase{"ThinStrip", 1, 5000, {511, 0, 1, 768, 0}},
                                           FitCase{"Nothing", 0, 10, {0, 0, 0, 0, 0}}),
                         [](const auto& p) { return std::string(p.param.name); });

class TrueColourRefusals : public kittest::PictureTest {
protected:
    qbtest::TempDir dir_;
    std::string file(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::string path = (dir_.path() / name).string();
        kittest::write_bytes(path, bytes);
        return path;
    }
};

TEST_F(TrueColourRefusals, NothingIsDrawnOutsideTheDirectColourModeOrFromAFileItCannotRead) {
    const std::string path = (dir_.path() / "NONE.PNG").string();
    kit_set_mode(kKitTrueColour);
    const kittest::Screen before = kittest::screen_now();
    EXPECT_EQ(kit_show_photo(path.c_str(), 0), -1);
    EXPECT_EQ(kit_photo_header(path.c_str()), -1);
    EXPECT_EQ(kittest::screen_now(), before);
    kit_set_mode(kKitSvga640);
    const std::string pcx = kittest::picture_path("vga_8x1.pcx");
    EXPECT_EQ(kit_show_photo(pcx.c_str(), 0), -1);
    kit_set_mode(kKitTrueColour);
    EXPECT_EQ(kit_show_pcx(pcx.c_str(), 0), -1) << "an indexed PCX is not shown in direct colour";
    EXPECT_EQ(kittest::screen_now(), before);
}

TEST_F(TrueColourRefusals, DataTheDecoderCannotReadLeavesTheScreenBlack) {
    // A PNG signature and header with nothing after them.
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I',  'H',  'D',  'R', 0,
                                     0,    0,   64,  0,   0,    0,    48,   8,    2, 0, 0, 0,  0x12, 0x34, 0x56, 0x78};
    const std::string path = file("CUT.PNG", png);
    kit_set_mode(kKitTrueColour);
    pc::direct_framebuffer()[100] = 200;
    EXPECT_EQ(kit_photo_header(path.c_str()), 0);
    EXPECT_EQ(kit_show_photo(path.c_str(), 0), -2);
    EXPECT_EQ(kittest::lit_outside(0, 0, 0, 0), 0);
}

}  // namespace
