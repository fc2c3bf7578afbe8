// Damaged, truncated, oversized and foreign picture files: never a crash or a stray read or write
// (run under the sanitizer build), the result the kit promises, and nothing drawn outside the
// picture: the screen untouched when the result is -1.
#include <gtest/gtest.h>

#include <algorithm>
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

std::uint16_t word_at(const Bytes& b, std::size_t offset) {
    return static_cast<std::uint16_t>(b[offset] | b[offset + 1] << 8);
}

// Screen pixels a call may change: a rectangle, clipped to the screen when checked.
struct Area {
    long x = 0, y = 0, w = 0, h = 0;
    bool holds(long px, long py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// Where a PCX file says its picture lies: xmin, ymin to xmax, ymax (header words at 4 to 10).
Area pcx_area(const Bytes& b) {
    if (b.size() < kPcxHeaderBytes) return {};
    const long xmin = word_at(b, 4), ymin = word_at(b, 6), xmax = word_at(b, 8), ymax = word_at(b, 10);
    return {xmin, ymin, xmax - xmin + 1, ymax - ymin + 1};
}

// Where a GIF can land: centred, no wider and no taller than the larger of its logical screen and
// its first frame (the whole screen when the file is too broken to find the frame).
Area gif_area(const Bytes& b, long screen_w, long screen_h) {
    const Area whole{0, 0, screen_w, screen_h};
    if (b.size() < 13) return whole;
    long w = word_at(b, 6), h = word_at(b, 8);
    std::size_t at = 13;
    if ((b[10] & 0x80) != 0) at += 3u << ((b[10] & 7) + 1);  // global colour table
    while (at + 2 <= b.size() && b[at] == 0x21) {            // extensions: their sub-blocks
        at += 2;
        while (at < b.size() && b[at] != 0) at += b[at] + 1u;
        ++at;
    }
    if (at + 10 > b.size() || b[at] != 0x2C) return whole;
    w = std::min(screen_w, std::max(w, static_cast<long>(word_at(b, at + 5))));
    h = std::min(screen_h, std::max(h, static_cast<long>(word_at(b, at + 7))));
    return {(screen_w - w) / 2, (screen_h - h) / 2, w, h};
}

// Fills the framebuffer with a pattern, so that any pixel a call draws is likely to show.
void mark_framebuffer() {
    std::uint8_t* pixels = pc::framebuffer();
    const long n = static_cast<long>(pc::framebuffer_width()) * pc::framebuffer_height();
    for (long i = 0; i < n; ++i) pixels[i] = static_cast<std::uint8_t>(i * 37 + 11);
}

// The pixels outside area that differ from before (a screen of the same mode).
long changed_outside(const kittest::Screen& before, const Area& area) {
    const long w = pc::framebuffer_width(), h = pc::framebuffer_height();
    long changed = 0;
    for (long y = 0; y < h; ++y)
        for (long x = 0; x < w; ++x)
            if (!area.holds(x, y) && pc::framebuffer()[y * w + x] != before.pixels[static_cast<std::size_t>(y * w + x)])
                ++changed;
    return changed;
}

// Shows the file with kit_show_pcx or kit_show_gif on a marked screen of the current mode and
// checks the promise: -1, 0 or -2; the display untouched for -1, else no pixel outside the
// picture's area changed. Gives the result.
int show_and_check(const std::string& path, const Bytes& bytes, bool gif) {
    mark_framebuffer();
    const kittest::Screen before = kittest::screen_now();
    const int result = gif ? kit_show_gif(path.c_str(), 0) : kit_show_pcx(path.c_str(), 0);
    EXPECT_TRUE(result == 0 || result == -1 || result == -2) << result;
    if (result == -1) {
        EXPECT_TRUE(kittest::screen_now() == before) << "refused, but the display changed";
    } else {
        const Area area = gif ? gif_area(bytes, pc::framebuffer_width(), pc::framebuffer_height()) : pcx_area(bytes);
        EXPECT_EQ(changed_outside(before, area), 0) << "pixels drawn outside the picture";
        EXPECT_EQ(kittest::screen_now().mode, before.mode);
    }
    return result;
}

struct Damage {
    const char* name;
    const char* file_name;  // .PCX or .GIF: the call that should read it
    std::function<Bytes()> make;
    int result;  // of that call: -1 refused, -2 drawn as far as it could be read
};
void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }

class DamagedPictures : public ::testing::TestWithParam<Damage> {
protected:
    void SetUp() override { kittest::start_clean(false); }
    qbtest::TempDir dir_;
};

TEST_P(DamagedPictures, GiveTheirResultAndDrawNothingOutsideThePicture) {
    const Damage& c = GetParam();
    const std::string path = (dir_.path() / c.file_name).string();
    const Bytes bytes = c.make();
    kittest::write_bytes(path, bytes);
    const bool gif = std::string(c.file_name).ends_with(".GIF");
    for (int mode : {4, 13, 20}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        ASSERT_EQ(kit_set_mode(mode), 0);
        std::array<std::uint8_t, kPcxHeaderBytes> header{};
        const bool pcx_header = bytes.size() >= kPcxHeaderBytes && bytes[0] == 10;
        EXPECT_EQ(kit_pcx_header(path.c_str(), header.data()), pcx_header ? 0 : -1);
        if (pcx_header) (void)kit_pcx_mode(header.data());
        EXPECT_EQ(show_and_check(path, bytes, gif), c.result);
        // The other format's reader finds nothing it can read.
        EXPECT_EQ(show_and_check(path, bytes, !gif), -1);
    }
}

const std::vector<Damage> kDamage = {
    {"EmptyPcx", "EMPTY.PCX", [] { return Bytes{}; }, -1},
    {"HeaderOnlyPcx", "HEAD.PCX", [] { return first(fixture("vga_8x1.pcx"), 128); }, -2},
    {"TruncatedPcx8", "CUT8.PCX", [] { return first(fixture("vga_8x1.pcx"), 700); }, -2},
    {"TruncatedPcxPlanar", "CUT4.PCX", [] { return first(fixture("ega_1x4.pcx"), 300); }, -2},
    {"TruncatedPcxPacked", "CUT2.PCX", [] { return first(fixture("cga_2x1.pcx"), 200); }, -2},
    {"Huge8", "HUGE.PCX", [] { return with_word(with_word(fixture("vga_8x1.pcx"), 8, 65535), 10, 65535); }, -1},
    {"HugePlanar", "HUGE4.PCX", [] { return with_word(with_word(fixture("ega_1x4.pcx"), 8, 65535), 10, 65535); }, -1},
    {"ZeroWidth", "ZERO.PCX", [] { return with_word(with_word(fixture("vga_8x1.pcx"), 4, 10), 8, 9); }, -1},
    {"ShortScanLines8", "BPL8.PCX", [] { return with_word(fixture("vga_8x1.pcx"), 66, 2); }, -1},
    {"ShortScanLinesPlanar", "BPL4.PCX", [] { return with_word(fixture("ega_1x4.pcx"), 66, 1); }, -1},
    {"LongScanLines", "BPLX.PCX", [] { return with_word(fixture("vga_8x1.pcx"), 66, 65535); }, -2},
    {"NoPlanes", "NOPL.PCX", [] { return with_byte(fixture("ega_1x4.pcx"), 65, 0); }, -1},
    {"UnknownEncoding", "ENC.PCX", [] { return with_byte(fixture("ega_1x4.pcx"), 2, 7); }, -1},
    {"GarbagePcx", "JUNK.PCX", [] { return garbage(5000, 10); }, -1},
    {"EmptyGif", "EMPTY.GIF", [] { return Bytes{}; }, -1},
    {"SignatureOnlyGif", "SIG.GIF", [] { return first(fixture("local.gif"), 6); }, -1},
    {"TruncatedGif", "CUT.GIF", [] { return first(fixture("interlaced.gif"), 900); }, -2},
    {"TruncatedLocalGif", "CUTL.GIF", [] { return first(fixture("local.gif"), 80); }, -2},
    {"HugeFrameGif", "HUGE.GIF", [] { return gif_frame_size(65535, 65535); }, -1},
    {"ZeroFrameGif", "ZERO.GIF", [] { return gif_frame_size(0, 0); }, -1},
    {"GarbageGif", "JUNK.GIF",
     [] {
         Bytes b = garbage(3000, 'G');
         b[1] = 'I';
         b[2] = 'F';
         return b;
     },
     -1},
};

INSTANTIATE_TEST_SUITE_P(Files, DamagedPictures, ::testing::ValuesIn(kDamage),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(DamagedPictureSizes, OversizedHeadersHaveNoMode) {
    std::array<std::uint8_t, kPcxHeaderBytes> header{};
    const Bytes huge = with_word(with_word(fixture("vga_8x1.pcx"), 8, 65535), 10, 65535);
    std::copy_n(huge.begin(), kPcxHeaderBytes, header.begin());
    EXPECT_LT(kit_pcx_mode(header.data()), 0);
}

// A picture cut short: damaged, and its first row drawn as the source shows it.
struct Truncated {
    const char* name;
    const char* fixture;  // with its .ppm truth
    std::size_t bytes;    // kept of the file
    int mode;
    int left, top;  // where the picture's corner lands
};
void PrintTo(const Truncated& c, std::ostream* os) { *os << c.name; }

class TruncatedPicture : public ::testing::TestWithParam<Truncated> {
protected:
    void SetUp() override {
        script::reset();
        kit_reset_state();
    }
    qbtest::TempDir dir_;
};

TEST_P(TruncatedPicture, KeepsTheFirstRow) {
    const Truncated& c = GetParam();
    const std::string stem = std::string(c.fixture).substr(0, std::string(c.fixture).find('.'));
    const bool gif = std::string(c.fixture).ends_with(".gif");
    const std::string path = (dir_.path() / (gif ? "CUT.GIF" : "CUT.PCX")).string();
    const Bytes bytes = first(fixture(c.fixture), c.bytes);
    kittest::write_bytes(path, bytes);
    ASSERT_EQ(kit_set_mode(c.mode), 0);
    EXPECT_EQ(show_and_check(path, bytes, gif), -2);
    kittest::Ppm top_row = kittest::read_ppm(kittest::picture_path(stem + ".ppm"));
    ASSERT_GT(top_row.width, 0);
    top_row.height = 1;
    top_row.rgb.resize(static_cast<std::size_t>(top_row.width) * 3);
    EXPECT_EQ(kittest::mismatches(top_row, c.left, c.top), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, TruncatedPicture,
                         ::testing::Values(Truncated{"PlanarPcx", "ega_4x1.pcx", 600, 13, 0, 0},
                                           Truncated{"Gif", "local.gif", 400, 20, (320 - 64) / 2, (200 - 48) / 2}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

// Every fixture with random bytes changed (headers more often) and random lengths cut off, drawn in
// modes of each colour depth by both readers. The seed is fixed, so a failure repeats.
TEST(SeededDamage, KeepsEveryPromiseOfTheReaders) {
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
            SCOPED_TRACE(std::string(name) + " damaged " + std::to_string(n));
            ASSERT_EQ(kit_set_mode(n % 2 ? 20 : 13), 0);
            std::array<std::uint8_t, kPcxHeaderBytes> header{};
            const bool pcx_header = b.size() >= kPcxHeaderBytes && b[0] == 10;
            EXPECT_EQ(kit_pcx_header(path.c_str(), header.data()), pcx_header ? 0 : -1);
            if (pcx_header) (void)kit_pcx_mode(header.data());
            (void)show_and_check(path, b, false);
            (void)show_and_check(path, b, true);
            if (HasFailure()) return;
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
