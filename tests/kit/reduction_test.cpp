// A photo larger than the screen, fitted, against the exact area average of the whole picture,
// computed here in doubles: each screen pixel is the mean of the picture area it covers, weighed
// by how much of each picture pixel lies in it. A picture handed over as pixels is only rounded,
// once. A JPEG's truth is libjpeg-turbo's decode of the whole picture; it is shown at the
// smallest DCT scaling that still fills the fit, from its planes (Y, Cb, Cr averaged before they
// are turned into red, green and blue, so rounded once), chroma at half resolution decoded at the
// luma's size at a half and a quarter. At an eighth each pixel is its block's exact average, at a
// half and a quarter the average of the pixels it stands for, each rounded: within 2 where the
// chroma is halved (its samples decoded whole) or the picture reduced further by about 2, as a
// phone photo on the screen is. Chroma kept whole is rounded at the reduced size too, its rounding
// carried 1.77 times into blue: shown after a small further reduction, a few pixels of these steep
// waves come out 3 off.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kit/jpeg_decode.h"
#include "kit/photo.h"
#include "kit/photo_format.h"
#include "kit/photo_orient.h"
#include "kit/true_colour.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Where pixel (x, y) of a picture w wide begins, its channel c.
std::size_t at(int x, int y, int w, int c = 0) {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3 +
           static_cast<std::size_t>(c);
}

// Smooth colour waves of a few cycles across, kept clear of 0 and 255 so no decoder clamps them.
Bytes waves(int w, int h) {
    Bytes rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double u = static_cast<double>(x) / w, v = static_cast<double>(y) / h;
            std::uint8_t* p = rgb.data() + at(x, y, w);
            p[0] = static_cast<std::uint8_t>(128 + 90 * std::sin(19 * u + 7 * v));
            p[1] = static_cast<std::uint8_t>(128 + 90 * std::sin(23 * v - 5 * u + 1));
            p[2] = static_cast<std::uint8_t>(128 + 90 * std::sin(13 * (u + v) * (u - v + 1)));
        }
    return rgb;
}

// Each of out_w x out_h pixels the exact mean of the area of w x h it covers.
std::vector<double> area_average(const Bytes& rgb, int w, int h, int out_w, int out_h) {
    std::vector<double> out(static_cast<std::size_t>(out_w) * static_cast<std::size_t>(out_h) * 3);
    const double sx = static_cast<double>(w) / out_w, sy = static_cast<double>(h) / out_h;
    for (int oy = 0; oy < out_h; ++oy)
        for (int ox = 0; ox < out_w; ++ox) {
            const double x0 = ox * sx, x1 = (ox + 1) * sx, y0 = oy * sy, y1 = (oy + 1) * sy;
            double sum[3] = {0, 0, 0};
            for (int y = static_cast<int>(y0); y < std::min(h, static_cast<int>(std::ceil(y1))); ++y)
                for (int x = static_cast<int>(x0); x < std::min(w, static_cast<int>(std::ceil(x1))); ++x) {
                    const double part = (std::min(x1, x + 1.0) - std::max(x0, static_cast<double>(x))) *
                                        (std::min(y1, y + 1.0) - std::max(y0, static_cast<double>(y)));
                    for (int c = 0; c < 3; ++c) sum[c] += part * rgb[at(x, y, w, c)];
                }
            for (int c = 0; c < 3; ++c) out[at(ox, oy, out_w, c)] = sum[c] / (sx * sy);
        }
    return out;
}

// The largest difference of the fitted screen's pixels from the truth's, rounded.
double largest_difference(const Bytes& screen, const std::vector<double>& truth) {
    double worst = 0;
    for (std::size_t i = 0; i < truth.size(); ++i) worst = std::max(worst, std::fabs(screen[i] - std::round(truth[i])));
    return worst;
}

Bytes compress(const Bytes& rgb, int w, int h, int subsampling, int quality) {
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, rgb.data(), w, w * 3, h, TJPF_RGB, &jpeg, &size, subsampling, quality, 0);
    Bytes out(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(handle);
    return out;
}

Bytes decompress_whole(const Bytes& jpeg, int w, int h) {
    Bytes rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    tjhandle handle = tjInitDecompress();
    tjDecompress2(handle, jpeg.data(), jpeg.size(), rgb.data(), w, w * 3, h, TJPF_RGB, 0);
    tjDestroy(handle);
    return rgb;
}

struct Reduction {
    const char* name;
    int w, h;  // the picture
    int screen_w, screen_h;
    int subsampling;  // a JPEG's chroma subsampling; -1: the pixels themselves
    double tolerance;
};

void PrintTo(const Reduction& r, std::ostream* os) { *os << r.name; }

class ExactAreaAverage : public ::testing::TestWithParam<Reduction> {};

TEST_P(ExactAreaAverage, IsWhatTheFittedPhotoShows) {
    const Reduction& r = GetParam();
    const Bytes pixels = waves(r.w, r.h);
    const kit::TrueColourFit fit = kit::fit_true_colour(r.w, r.h, r.screen_w, r.screen_h);
    ASSERT_EQ(fit.factor, 0) << "a reduction";
    ASSERT_EQ(fit.width, r.screen_w);  // the cases fill the screen, so its pixels are the fit's
    ASSERT_EQ(fit.height, r.screen_h);
    Bytes screen(static_cast<std::size_t>(r.screen_w) * static_cast<std::size_t>(r.screen_h) * 3);
    std::vector<double> truth;
    if (r.subsampling < 0) {
        kit::fit_true_colour_into(kit::TrueColourView{pixels.data(), r.w, r.h, static_cast<std::size_t>(r.w) * 3},
                                  screen.data(), r.screen_w, r.screen_h);
        truth = area_average(pixels, r.w, r.h, r.screen_w, r.screen_h);
    } else {
        const Bytes jpeg = compress(pixels, r.w, r.h, r.subsampling, 90);
        const kit::PhotoHeader header = kit::read_photo_header(jpeg);
        std::string error;
        ASSERT_TRUE(kit::fit_photo_into(jpeg, header, screen.data(), r.screen_w, r.screen_h, error)) << error;
        truth = area_average(decompress_whole(jpeg, r.w, r.h), r.w, r.h, r.screen_w, r.screen_h);
    }
    EXPECT_LE(largest_difference(screen, truth), r.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Table, ExactAreaAverage,
                         ::testing::Values(
                             // Ratios that leave no two screen pixels covering the same pattern of picture pixels.
                             Reduction{"PixelsAtAnOddRatio", 1301, 977, 1024, 769, -1, 1},
                             Reduction{"PixelsByMoreThanThree", 997, 743, 300, 224, -1, 1},
                             Reduction{"PixelsWideStrip", 4001, 50, 1024, 13, -1, 1},
                             // 1/2, 1/4 and 1/8 of the picture, reduced a little further.
                             Reduction{"JpegAtAHalf", 400, 300, 160, 120, TJSAMP_444, 3},
                             Reduction{"JpegAtAQuarter", 800, 600, 160, 120, TJSAMP_444, 3},
                             Reduction{"JpegAtAnEighth", 1280, 960, 160, 120, TJSAMP_444, 2},
                             Reduction{"JpegChromaHalvedAtAHalf", 400, 300, 160, 120, TJSAMP_420, 2},
                             Reduction{"JpegChromaHalvedAtAQuarter", 1280, 960, 160, 120, TJSAMP_420, 2},
                             Reduction{"JpegChromaHalvedOddSides", 401, 299, 160, 119, TJSAMP_420, 2},
                             Reduction{"GreyAtAHalf", 400, 300, 160, 120, TJSAMP_GRAY, 2},
                             // A 12 MP photo at a half on 1024 x 768, as phones write it and with its chroma whole.
                             Reduction{"PhoneAtAHalf", 4000, 3000, 1024, 768, TJSAMP_420, 2},
                             Reduction{"PhoneChromaWholeAtAHalf", 4000, 3000, 1024, 768, TJSAMP_444, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

// A decoder's scaled pixels, each standing for step x step of the picture, those of its last
// column and row for what is left of it: the fit is the exact average of the picture they stand
// for (each block painted with its pixel), turned upright as its orientation says, only rounded.
// A fit of their rounded-up size as the picture's stretches it by up to a decoded pixel.
struct Share {
    const char* name;
    int w, h;  // the picture as stored
    int step;
    int orientation;
};

void PrintTo(const Share& r, std::ostream* os) { *os << r.name; }

class ScaledPixels : public ::testing::TestWithParam<Share> {};

TEST_P(ScaledPixels, StandForTheirShareOfThePicture) {
    constexpr int kScreenW = 160, kScreenH = 120;
    const Share& r = GetParam();
    const int decoded_w = (r.w + r.step - 1) / r.step, decoded_h = (r.h + r.step - 1) / r.step;
    const Bytes decoded = waves(decoded_w, decoded_h);
    kit::TrueColourPicture painted{r.w, r.h, kit::PixelBytes(at(0, r.h, r.w))};
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x)
            for (int c = 0; c < 3; ++c)
                painted.rgb[at(x, y, r.w, c)] = decoded[at(x / r.step, y / r.step, decoded_w, c)];
    kit::orient_true_colour(painted, r.orientation);
    const kit::TrueColourFit fit = kit::fit_true_colour(painted.width, painted.height, kScreenW, kScreenH);
    ASSERT_EQ(fit.factor, 0) << "a reduction";
    ASSERT_GE(decoded_w * decoded_h, fit.width * fit.height) << "the decoded pixels are no fewer than the fit's";

    Bytes screen(static_cast<std::size_t>(kScreenW) * kScreenH * 3, 0xff);
    const kit::ScaledView view{
        {decoded.data(), decoded_w, decoded_h, static_cast<std::size_t>(decoded_w) * 3}, r.step, r.w, r.h};
    ASSERT_TRUE(kit::fit_scaled_into(view, r.orientation, screen.data(), kScreenW, kScreenH));
    const std::vector<double> truth = area_average(Bytes(painted.rgb.begin(), painted.rgb.end()), painted.width,
                                                   painted.height, fit.width, fit.height);
    double worst = 0;
    for (int y = 0; y < kScreenH; ++y)
        for (int x = 0; x < kScreenW; ++x) {
            const bool inside = x >= fit.x && x < fit.x + fit.width && y >= fit.y && y < fit.y + fit.height;
            for (int c = 0; c < 3; ++c) {
                const double want = inside ? std::round(truth[at(x - fit.x, y - fit.y, fit.width, c)]) : 0.0;
                worst = std::max(worst, std::fabs(screen[at(x, y, kScreenW, c)] - want));
            }
        }
    EXPECT_LE(worst, 1);

    // Pixels that do not cover the picture at their step are refused, the screen black.
    kit::ScaledView short_of_it = view;
    short_of_it.width = r.w + r.step;
    EXPECT_FALSE(kit::fit_scaled_into(short_of_it, r.orientation, screen.data(), kScreenW, kScreenH));
    EXPECT_EQ(std::count(screen.begin(), screen.end(), 0), static_cast<std::ptrdiff_t>(screen.size()));
}

// Sides that leave the last decoded pixel one, or all but one, of the picture's pixels.
INSTANTIATE_TEST_SUITE_P(
    Table, ScaledPixels,
    ::testing::Values(Share{"HalfUpright", 401, 299, 2, 1}, Share{"HalfMirrored", 401, 299, 2, 2},
                      Share{"HalfTurned", 299, 401, 2, 6}, Share{"QuarterUpright", 801, 603, 4, 1},
                      Share{"QuarterUpsideDown", 801, 603, 4, 3}, Share{"QuarterTransposed", 603, 801, 4, 5},
                      Share{"EighthUpright", 1601, 1207, 8, 1}, Share{"EighthFlipped", 1601, 1207, 8, 4},
                      Share{"EighthTransversed", 1207, 1601, 8, 7}, Share{"EighthTurnedBack", 1207, 1601, 8, 8}),
    [](const auto& p) { return std::string(p.param.name); });

// The JPEG with an APP1 segment right after its start saying its EXIF orientation.
Bytes with_orientation(const Bytes& jpeg, int orientation) {
    const auto o = static_cast<std::uint8_t>(orientation);
    const Bytes app1 = {0xFF, 0xE1, 0,    34,   'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8,
                        0,    1,    0x01, 0x12, 0,   3,   0,   0,   0, 1, 0,   o,   0, 0,  0, 0, 0, 0};
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), app1.begin(), app1.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// The largest difference inside the fit (inset by `edge` pixels on every side) and on its edge.
struct Differences {
    double inside = 0, edge = 0;
};
Differences differences(const Bytes& screen, const std::vector<double>& truth, int w, int h, int edge) {
    Differences d;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const double off = std::fabs(screen[at(x, y, w, c)] - std::round(truth[at(x, y, w, c)]));
                const bool inside = x >= edge && y >= edge && x < w - edge && y < h - edge;
                (inside ? d.inside : d.edge) = std::max(inside ? d.inside : d.edge, off);
            }
    return d;
}

// Odd-sided JPEGs at a half, a quarter and an eighth, reduced a little further (by about 1.7), as
// stored and with an EXIF turn, against the exact average of the whole decode turned upright.
// Turned, a YCbCr JPEG is shown from its planes, turned once fitted: within 2 of it as upright.
// 4:2:2 chroma is decoded into red, green and blue at the scaling, its last decoded column and row
// standing for the picture's few pixels left (a fit of the rounded-up size stretched it, up to 219
// off at the edge): its chroma decoded at the scaling is no exact average of the pixels it stands
// for, up to 3 off. At the edge the scaled transform averages the block's padding too.
struct Scaled {
    const char* name;
    int w, h;  // the picture upright
    int orientation;
    int subsampling;
    double inside, edge;  // the most either is off
};

void PrintTo(const Scaled& r, std::ostream* os) { *os << r.name; }

class ScaledDecode : public ::testing::TestWithParam<Scaled> {};

TEST_P(ScaledDecode, StandsForThePictureItsOwnSize) {
    constexpr int kScreenW = 160, kScreenH = 120;
    const Scaled& r = GetParam();
    const bool turned = r.orientation >= 5;
    const int stored_w = turned ? r.h : r.w, stored_h = turned ? r.w : r.h;
    const kit::TrueColourFit fit = kit::fit_true_colour(r.w, r.h, kScreenW, kScreenH);
    ASSERT_EQ(fit.width, kScreenW);
    ASSERT_EQ(fit.height, kScreenH);
    const Bytes stored = compress(waves(stored_w, stored_h), stored_w, stored_h, r.subsampling, 90);
    const Bytes jpeg = r.orientation == 1 ? stored : with_orientation(stored, r.orientation);
    ASSERT_EQ(kit::read_photo_orientation(jpeg, kit::PhotoFormat::Jpeg), r.orientation);
    Bytes screen(static_cast<std::size_t>(kScreenW) * kScreenH * 3);
    std::string error;
    ASSERT_TRUE(kit::fit_photo_into(jpeg, kit::read_photo_header(jpeg), screen.data(), kScreenW, kScreenH, error))
        << error;
    const Bytes decoded = decompress_whole(stored, stored_w, stored_h);
    kit::TrueColourPicture whole{stored_w, stored_h, kit::PixelBytes(decoded.begin(), decoded.end())};
    kit::orient_true_colour(whole, r.orientation);
    const std::vector<double> truth =
        area_average(Bytes(whole.rgb.begin(), whole.rgb.end()), r.w, r.h, kScreenW, kScreenH);
    const Differences d = differences(screen, truth, kScreenW, kScreenH, 1);
    EXPECT_LE(d.inside, r.inside);
    EXPECT_LE(d.edge, r.edge);
}

INSTANTIATE_TEST_SUITE_P(Table, ScaledDecode,
                         ::testing::Values(Scaled{"HalfUpright", 541, 405, 1, TJSAMP_422, 3, 4},
                                           Scaled{"QuarterUpright", 1081, 809, 1, TJSAMP_422, 3, 4},
                                           Scaled{"EighthUpright", 2161, 1617, 1, TJSAMP_422, 3, 4},
                                           Scaled{"HalfUpsideDown", 541, 405, 3, TJSAMP_420, 2, 3},
                                           Scaled{"QuarterUpsideDown", 1081, 809, 3, TJSAMP_420, 2, 3},
                                           Scaled{"EighthUpsideDown", 2161, 1617, 3, TJSAMP_420, 2, 3},
                                           Scaled{"HalfMirrored", 541, 405, 2, TJSAMP_444, 2, 3},
                                           Scaled{"HalfTurned", 541, 405, 6, TJSAMP_420, 2, 3},
                                           Scaled{"QuarterTurned", 1081, 809, 6, TJSAMP_420, 2, 3},
                                           Scaled{"EighthTurned", 2161, 1617, 6, TJSAMP_420, 2, 3},
                                           Scaled{"QuarterTurnedBack", 1081, 809, 8, TJSAMP_444, 2, 3},
                                           Scaled{"EighthTransposed", 2161, 1617, 5, TJSAMP_444, 2, 3},
                                           Scaled{"HalfTransversed", 541, 405, 7, TJSAMP_422, 3, 4}),
                         [](const auto& p) { return std::string(p.param.name); });

// A JPEG cut short is shown whole from its planes, what was lost grey, as other readers show it.
TEST(ExactAreaAverage, OfAJpegCutShortIsItsDecodedPartOverGrey) {
    constexpr int kW = 400, kH = 300, kScreenW = 160, kScreenH = 120;
    const Bytes whole = compress(waves(kW, kH), kW, kH, TJSAMP_420, 90);
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
    const kit::PhotoHeader header = kit::read_photo_header(cut);
    Bytes screen(static_cast<std::size_t>(kScreenW) * kScreenH * 3);
    std::string error;
    ASSERT_TRUE(kit::fit_photo_into(cut, header, screen.data(), kScreenW, kScreenH, error)) << error;
    // Above the cut (the blocks where it falls clamp their noise differently at each size).
    std::vector<double> truth = area_average(decompress_whole(cut, kW, kH), kW, kH, kScreenW, kScreenH);
    truth.resize(at(0, kScreenH / 4, kScreenW));
    EXPECT_LE(largest_difference(screen, truth), 2);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(screen[at(kScreenW / 2, kScreenH - 1, kScreenW, c)], 128, 1);
}

// What the fit leaves of a screen that held something else is black, on every side. (These waves
// are steep for the size; the whole decode interpolates the halved chroma between its samples,
// which the fit, averaging the samples, does not follow: a few pixels come out 3 off.)
TEST(ExactAreaAverage, LeavesTheScreenAroundTheFitBlack) {
    constexpr int kScreenW = 160, kScreenH = 120;
    for (const auto& [w, h] : {std::pair{300, 400}, std::pair{400, 200}}) {
        const Bytes jpeg = compress(waves(w, h), w, h, TJSAMP_420, 90);
        const kit::TrueColourFit fit = kit::fit_true_colour(w, h, kScreenW, kScreenH);
        Bytes screen(static_cast<std::size_t>(kScreenW) * kScreenH * 3, 0xff);
        std::string error;
        ASSERT_TRUE(kit::fit_photo_into(jpeg, kit::read_photo_header(jpeg), screen.data(), kScreenW, kScreenH, error));
        const std::vector<double> truth = area_average(decompress_whole(jpeg, w, h), w, h, fit.width, fit.height);
        for (int y = 0; y < kScreenH; ++y)
            for (int x = 0; x < kScreenW; ++x) {
                const bool inside = x >= fit.x && x < fit.x + fit.width && y >= fit.y && y < fit.y + fit.height;
                for (int c = 0; c < 3; ++c) {
                    const double want = inside ? std::round(truth[at(x - fit.x, y - fit.y, fit.width, c)]) : 0.0;
                    ASSERT_NEAR(screen[at(x, y, kScreenW, c)], want, inside ? 3 : 0) << x << ", " << y;
                }
            }
    }
}

}  // namespace
