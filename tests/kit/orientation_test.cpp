// Photos stored sideways or mirrored, with EXIF's Orientation tag in a JPEG's APP1 segment, a
// PNG's eXIf chunk or a WebP's EXIF chunk: shown upright and then fitted. The truth is
// ImageMagick's -auto-orient of the JPEG; ImageMagick reads no tag from a PNG or a WebP, so theirs
// is the same turn said as ImageMagick's operation, which the JPEG cases check against
// -auto-orient. A tag that cannot be read leaves the photo as stored. HEIC and AVIF files say
// their turn in their own irot property, which libheif applies.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "kit/photo_format.h"
#include "kit/picture_check.h"
#include "kit/picture_types.h"
#include "support/program_run.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using kittest::convert;

void put16(Bytes& b, std::uint32_t v, bool big) {
    b.push_back(static_cast<std::uint8_t>(big ? v >> 8 : v));
    b.push_back(static_cast<std::uint8_t>(big ? v : v >> 8));
}
void put32(Bytes& b, std::uint32_t v, bool big) {
    put16(b, big ? v >> 16 : v & 0xFFFF, big);
    put16(b, big ? v & 0xFFFF : v >> 16, big);
}
void put_text(Bytes& b, const char* text, std::size_t n) { b.insert(b.end(), text, text + n); }

// A TIFF structure as cameras write it: a first directory of an unrelated tag, the orientation,
// and another.
Bytes exif_tiff(int orientation, bool big) {
    Bytes t;
    put_text(t, big ? "MM" : "II", 2);
    put16(t, 42, big);
    put32(t, 8, big);
    put16(t, 3, big);
    const std::uint32_t entries[3][3] = {{0x010F, 2, 4}, {0x0112, 3, 1}, {0x011A, 5, 1}};
    for (const auto& e : entries) {
        put16(t, e[0], big);
        put16(t, e[1], big);
        put32(t, e[2], big);
        if (e[0] == 0x0112) {
            put16(t, static_cast<std::uint32_t>(orientation), big);
            put16(t, 0, big);
        } else {
            put32(t, 0x41424300, true);
        }
    }
    put32(t, 0, big);
    return t;
}

std::uint32_t crc32(const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFF;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320 & (0 - (c & 1)));
    }
    return ~c;
}

// The file with the TIFF structure put where its format keeps EXIF.
Bytes with_exif(const Bytes& file, kit::PhotoFormat format, const Bytes& tiff, int width, int height) {
    Bytes out;
    if (format == kit::PhotoFormat::Jpeg) {  // APP1 right after the start-of-image marker
        out.assign(file.begin(), file.begin() + 2);
        out.push_back(0xFF);
        out.push_back(0xE1);
        put16(out, static_cast<std::uint32_t>(tiff.size() + 8), true);
        put_text(out, "Exif\0", 6);
        out.insert(out.end(), tiff.begin(), tiff.end());
        out.insert(out.end(), file.begin() + 2, file.end());
    } else if (format == kit::PhotoFormat::Png) {  // eXIf after IHDR
        constexpr std::size_t kAfterHeader = 33;
        out.assign(file.begin(), file.begin() + kAfterHeader);
        put32(out, static_cast<std::uint32_t>(tiff.size()), true);
        const std::size_t type = out.size();
        put_text(out, "eXIf", 4);
        out.insert(out.end(), tiff.begin(), tiff.end());
        put32(out, crc32(out.data() + type, out.size() - type), true);
        out.insert(out.end(), file.begin() + kAfterHeader, file.end());
    } else {  // WebP: an extended file, VP8X saying it holds EXIF, the image, then EXIF
        Bytes body;
        put_text(body, "WEBPVP8X", 8);
        put32(body, 10, false);
        put32(body, 0x08, false);
        put32(body, static_cast<std::uint32_t>(width - 1), false);
        body.pop_back();
        put32(body, static_cast<std::uint32_t>(height - 1), false);
        body.pop_back();
        body.insert(body.end(), file.begin() + 12, file.end());
        put_text(body, "EXIF", 4);
        put32(body, static_cast<std::uint32_t>(tiff.size()), false);
        body.insert(body.end(), tiff.begin(), tiff.end());
        if (tiff.size() % 2 != 0) body.push_back(0);
        put_text(out, "RIFF", 4);
        put32(out, static_cast<std::uint32_t>(body.size()), false);
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

// A HEIF file with an irot property (anticlockwise quarter turns) added to its primary picture, as
// a phone marks a photo taken sideways: the box appended to ipco, its association to ipma, the
// enclosing sizes and iloc's file offsets past the insertion moved on. Empty for a layout it does
// not know (an ipma of large indices or 32-bit item numbers).
std::uint32_t get_be(const Bytes& b, std::size_t at, std::size_t n) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v = v << 8 | b[at + i];
    return v;
}
void set_be(Bytes& b, std::size_t at, std::size_t n, std::uint32_t v) {
    for (std::size_t i = n; i-- > 0; v >>= 8) b[at + i] = static_cast<std::uint8_t>(v);
}
std::size_t find_box(const Bytes& b, std::size_t at, std::size_t end, const char* type) {
    while (at + 8 <= end) {
        if (std::memcmp(b.data() + at + 4, type, 4) == 0) return at;
        at += get_be(b, at, 4);
    }
    return 0;
}
// Moves on by grow every file offset in the iloc box at iloc that lies at or past from (version
// 0-2: sizes of offset, length, base offset and index, then each item's extents).
void move_file_offsets(Bytes& d, std::size_t iloc, std::size_t from, std::uint32_t grow) {
    const std::uint8_t version = d[iloc + 8];
    const std::size_t offset_n = d[iloc + 12] >> 4, length_n = d[iloc + 12] & 15, base_n = d[iloc + 13] >> 4;
    const std::size_t index_n = version > 0 ? d[iloc + 13] & 15 : 0, id_n = version < 2 ? 2 : 4;
    std::size_t at = iloc + 14;
    const std::uint32_t items = get_be(d, at, id_n);
    at += id_n;
    for (std::uint32_t i = 0; i < items; ++i) {
        at += id_n;
        const std::uint32_t method = version > 0 ? get_be(d, at, 2) & 15 : 0;  // 0: in the file
        at += version > 0 ? 4 : 2;                                             // and the data reference
        const std::size_t base_at = at;
        const std::uint32_t base = base_n != 0 ? get_be(d, at, base_n) : 0;
        at += base_n;
        const std::uint32_t extents = get_be(d, at, 2);
        at += 2;
        const bool moves = method == 0 && base_n == 0;
        for (std::uint32_t e = 0; e < extents; ++e, at += index_n + offset_n + length_n) {
            const std::uint32_t offset = offset_n != 0 ? get_be(d, at + index_n, offset_n) : 0;
            if (moves && offset >= from) set_be(d, at + index_n, offset_n, offset + grow);
        }
        if (method == 0 && base_n != 0 && base >= from) set_be(d, base_at, base_n, base + grow);
    }
}

Bytes with_irot(Bytes d, int quarter_turns) {
    const std::size_t meta = find_box(d, 0, d.size(), "meta");
    if (meta == 0) return {};
    const std::size_t meta_end = meta + get_be(d, meta, 4);
    const std::size_t iprp = find_box(d, meta + 12, meta_end, "iprp");
    const std::size_t pitm = find_box(d, meta + 12, meta_end, "pitm");
    const std::size_t iloc = find_box(d, meta + 12, meta_end, "iloc");
    if (iprp == 0 || pitm == 0 || iloc == 0) return {};
    const std::size_t iprp_end = iprp + get_be(d, iprp, 4);
    const std::size_t ipco = find_box(d, iprp + 8, iprp_end, "ipco");
    const std::size_t ipma = find_box(d, iprp + 8, iprp_end, "ipma");
    if (ipco == 0 || ipma == 0 || d[ipma + 8] != 0 || (d[ipma + 11] & 1) != 0) return {};
    const std::size_t ipco_end = ipco + get_be(d, ipco, 4);
    std::uint8_t properties = 0;
    for (std::size_t at = ipco + 8; at < ipco_end; at += get_be(d, at, 4)) ++properties;
    const std::uint32_t primary = get_be(d, pitm + 12, 2);
    std::size_t entry = ipma + 16, count_at = 0;
    for (std::uint32_t i = 0; i < get_be(d, ipma + 12, 4); ++i, entry += 3U + d[entry + 2])
        if (get_be(d, entry, 2) == primary) count_at = entry + 2;
    if (count_at == 0) return {};
    const Bytes irot = {0, 0, 0, 9, 'i', 'r', 'o', 't', static_cast<std::uint8_t>(quarter_turns)};
    const std::uint32_t grow = static_cast<std::uint32_t>(irot.size() + 1);
    move_file_offsets(d, iloc, ipco_end, grow);
    // After the picture's other properties: transformations apply in the order listed, after ispe.
    const std::size_t associations_end = count_at + 1 + d[count_at];
    d[count_at] = static_cast<std::uint8_t>(d[count_at] + 1);
    for (const auto& [box, add] : {std::pair{ipma, 1U}, {ipco, 9U}, {iprp, grow}, {meta, grow}})
        set_be(d, box, 4, get_be(d, box, 4) + add);
    d.insert(d.begin() + static_cast<std::ptrdiff_t>(associations_end),
             static_cast<std::uint8_t>(0x80 | (properties + 1)));
    d.insert(d.begin() + static_cast<std::ptrdiff_t>(ipco_end), irot.begin(), irot.end());
    return d;
}

// ImageMagick's own words for each orientation's turn.
const char* const kTurns[9] = {"",           "",           "-flop",       "-rotate 180", "-flip",
                               "-transpose", "-rotate 90", "-transverse", "-rotate 270"};

struct Oriented {
    const char* name;
    kit::PhotoFormat format;
    const char* file;
    int orientation;
    int stored_w, stored_h;
    int x, y, w, h;  // where the upright photo lands on 1024 x 768
};

void PrintTo(const Oriented& c, std::ostream* os) { *os << c.name; }

class OrientedPhotos : public kittest::PlasmaPictureTest<11>, public ::testing::WithParamInterface<Oriented> {};

TEST_P(OrientedPhotos, ShowUprightThenFittedAsImageMagickTurnsThem) {
    const Oriented& c = GetParam();
    if (!made()) GTEST_SKIP() << "ImageMagick's convert is needed";
    const std::string plain = at(std::string("PLAIN") + c.file), path = at(c.file);
    const std::string size = std::to_string(c.stored_w) + "x" + std::to_string(c.stored_h) + "!";
    ASSERT_TRUE(convert(plasma_path() + " -resize " + size + " -depth 8 -quality 92 " + plain));
    const Bytes tagged = with_exif(kittest::read_bytes(plain), c.format,
                                   exif_tiff(c.orientation, c.orientation % 2 == 0), c.stored_w, c.stored_h);
    kittest::write_bytes(path, tagged);
    ASSERT_EQ(kit::read_photo_orientation(tagged, c.format), c.orientation);

    const bool jpeg = c.format == kit::PhotoFormat::Jpeg;
    const std::string turn = jpeg ? path + " -auto-orient" : plain + " " + kTurns[c.orientation];
    const bool enlarged = c.w >= c.stored_w || c.w >= c.stored_h;
    const std::string fit =
        (enlarged ? " -sample " : " -scale ") + std::to_string(c.w) + "x" + std::to_string(c.h) + "!";
    ASSERT_TRUE(convert(turn + fit + " -depth 8 -type truecolor PPM:" + at("truth.ppm")));
    const kittest::Ppm truth = kittest::read_ppm(at("truth.ppm"));
    ASSERT_EQ(truth.width, c.w);

    ASSERT_EQ(kit_set_mode(kKitTrueColour), 0);
    ASSERT_EQ(kit_photo_header(path.c_str()), 0);
    EXPECT_EQ(kit_show_photo(path.c_str(), 0), 0);
    // Reduced, a JPEG is decoded at half its size first: the decoder's scaled transform is no exact
    // average of the pixels it stands for, up to 4 from it on this (detailed) picture.
    const kittest::DirectDifference d = kittest::direct_difference(truth, c.x, c.y, enlarged ? 0 : 4);
    EXPECT_EQ(d.over, 0) << "largest difference " << d.worst;
    EXPECT_EQ(kittest::lit_outside(c.x, c.y, c.w, c.h), 0);
    EXPECT_EQ(kit_check_picture(path.c_str()).verdict, kKitPictureOk);
}

using kit::PhotoFormat;
// Stored 240 x 180: upright 240 x 180 four times over, or 180 x 240 three times over.
Oriented small(const char* name, PhotoFormat format, const char* file, int n) {
    return Oriented{name, format, file, n, 240, 180, n < 5 ? 32 : 242, 24, n < 5 ? 960 : 540, 720};
}
INSTANTIATE_TEST_SUITE_P(
    ImageMagick, OrientedPhotos,
    ::testing::Values(
        small("Jpeg1", PhotoFormat::Jpeg, "PHONE.JPG", 1), small("Jpeg2", PhotoFormat::Jpeg, "PHONE.JPG", 2),
        small("Jpeg3", PhotoFormat::Jpeg, "PHONE.JPG", 3), small("Jpeg4", PhotoFormat::Jpeg, "PHONE.JPG", 4),
        small("Jpeg5", PhotoFormat::Jpeg, "PHONE.JPG", 5), small("Jpeg6", PhotoFormat::Jpeg, "PHONE.JPG", 6),
        small("Jpeg7", PhotoFormat::Jpeg, "PHONE.JPG", 7), small("Jpeg8", PhotoFormat::Jpeg, "PHONE.JPG", 8),
        small("Png2", PhotoFormat::Png, "SHOT.PNG", 2), small("Png3", PhotoFormat::Png, "SHOT.PNG", 3),
        small("Png6", PhotoFormat::Png, "SHOT.PNG", 6), small("Png7", PhotoFormat::Png, "SHOT.PNG", 7),
        small("Webp4", PhotoFormat::Webp, "SHOT.WEBP", 4), small("Webp5", PhotoFormat::Webp, "SHOT.WEBP", 5),
        small("Webp8", PhotoFormat::Webp, "SHOT.WEBP", 8),
        // A portrait phone photo larger than the screen: fitted as the portrait it is.
        Oriented{"JpegPortraitReduced", PhotoFormat::Jpeg, "BIG.JPG", 6, 1600, 1200, 224, 0, 576, 768}),
    [](const auto& p) { return std::string(p.param.name); });

// Tags that cannot be right, each in an otherwise sound JPEG APP1 segment: the photo as stored.
struct DamagedTag {
    const char* name;
    std::size_t at;  // which byte of the TIFF structure exif_tiff(6, big-endian) writes is changed
    std::uint8_t value;
    std::size_t keep;  // bytes of the structure kept (0: all)
};
void PrintTo(const DamagedTag& c, std::ostream* os) { *os << c.name; }

class DamagedTags : public ::testing::TestWithParam<DamagedTag> {};

TEST_P(DamagedTags, LeaveThePhotoAsStored) {
    const DamagedTag& c = GetParam();
    Bytes tiff = exif_tiff(6, true);
    tiff[c.at] = c.value;
    if (c.keep != 0) tiff.resize(c.keep);
    const Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xD9};
    EXPECT_EQ(kit::read_photo_orientation(with_exif(jpeg, PhotoFormat::Jpeg, tiff, 1, 1), PhotoFormat::Jpeg), 1);
}

// Bytes of exif_tiff(6, true): 0-1 "MM", 2-3 42, 4-7 directory offset 8, 8-9 count 3, entries of
// 12 bytes from 10; the orientation's entry from 22: tag, type at 24, count at 26, value at 30.
INSTANTIATE_TEST_SUITE_P(Table, DamagedTags,
                         ::testing::Values(DamagedTag{"NoByteOrder", 0, 'X', 0}, DamagedTag{"NotFortyTwo", 3, 43, 0},
                                           DamagedTag{"DirectoryOutside", 7, 0xF0, 0},
                                           DamagedTag{"CountPastTheEnd", 9, 0xFF, 0},
                                           DamagedTag{"EndsInsideTheEntry", 0, 'M', 30},
                                           DamagedTag{"NotAShort", 25, 4, 0}, DamagedTag{"TwoValues", 29, 2, 0},
                                           DamagedTag{"ValueNine", 31, 9, 0}, DamagedTag{"ValueZero", 31, 0, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(OrientationTag, IsReadOnlyWhereItsFormatKeepsIt) {
    const Bytes tiff = exif_tiff(8, false);
    // After the first scan a JPEG's APP1 is no longer metadata.
    Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02};
    const Bytes tagged = with_exif({0xFF, 0xD8, 0xFF, 0xD9}, PhotoFormat::Jpeg, tiff, 1, 1);
    jpeg.insert(jpeg.end(), tagged.begin() + 2, tagged.end());
    EXPECT_EQ(kit::read_photo_orientation(jpeg, PhotoFormat::Jpeg), 1);
    // A segment whose length runs past the file.
    Bytes cut = tagged;
    cut.resize(cut.size() - 10);
    EXPECT_EQ(kit::read_photo_orientation(cut, PhotoFormat::Jpeg), 1);
    // A BMP keeps no EXIF, whatever its bytes hold.
    EXPECT_EQ(kit::read_photo_orientation(tagged, PhotoFormat::Bmp), 1);
    EXPECT_EQ(kit::read_photo_orientation(tagged, PhotoFormat::Jpeg), 8);
}

// A HEIC or AVIF marked with irot: libheif turns it, and the turned picture is what is fitted.
struct Rotated {
    const char* name;
    const char* file;
    int quarter_turns;  // anticlockwise
    const char* turn;   // ImageMagick's words for the same turn of the unmarked file
    int x, y, w, h;     // stored 240 x 180
};
void PrintTo(const Rotated& c, std::ostream* os) { *os << c.name; }

class RotatedHeif : public kittest::PictureTest, public ::testing::WithParamInterface<Rotated> {
protected:
    qbtest::TempDir dir_;
};

TEST_P(RotatedHeif, ShowsTurnedAsItsIrotSaysThenFitted) {
    const Rotated& c = GetParam();
    const std::string plain = (dir_.path() / (std::string("PLAIN") + c.file)).string();
    const std::string path = (dir_.path() / c.file).string(), truth_path = (dir_.path() / "truth.ppm").string();
    if (!convert("-seed 5 -size 240x180 plasma: -depth 8 -quality 90 " + plain))
        GTEST_SKIP() << "ImageMagick's convert with its HEIC and AVIF coders is needed";
    const Bytes rotated = with_irot(kittest::read_bytes(plain), c.quarter_turns);
    ASSERT_FALSE(rotated.empty()) << "a HEIF layout the test does not know";
    kittest::write_bytes(path, rotated);
    const std::string fit = " -sample " + std::to_string(c.w) + "x" + std::to_string(c.h) + "!";
    ASSERT_TRUE(convert(plain + " " + c.turn + fit + " -depth 8 -type truecolor PPM:" + truth_path));
    const kittest::Ppm truth = kittest::read_ppm(truth_path);
    ASSERT_EQ(truth.width, c.w);

    ASSERT_EQ(kit_set_mode(kKitTrueColour), 0);
    const KitPictureType* type = kit_picture_type(path.c_str());
    ASSERT_NE(type, nullptr);
    ASSERT_EQ(type->header_ok(path.c_str()), 0);
    EXPECT_EQ(type->show(path.c_str(), 0), 0);
    // ImageMagick's own YCbCr conversion rounds apart from libheif's, and turning the half-size
    // chroma planes before or after upsampling adds to it: up to 10 a channel.
    const kittest::DirectDifference d = kittest::direct_difference(truth, c.x, c.y, 10);
    EXPECT_EQ(d.over, 0) << "largest difference " << d.worst;
    EXPECT_EQ(kittest::lit_outside(c.x, c.y, c.w, c.h), 0);
    EXPECT_EQ(kit_check_picture(path.c_str()).verdict, kKitPictureOk);
}

INSTANTIATE_TEST_SUITE_P(
    ImageMagick, RotatedHeif,
    ::testing::Values(Rotated{"HeicQuarterAnticlockwise", "PHONE.HEIC", 1, "-rotate 270", 242, 24, 540, 720},
                      Rotated{"HeicHalf", "PHONE.HEIC", 2, "-rotate 180", 32, 24, 960, 720},
                      Rotated{"AvifQuarterClockwise", "SHOT.AVIF", 3, "-rotate 90", 242, 24, 540, 720}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
