// Helpers for picture tests: reading the fixtures' PPM truth and comparing the screen with it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/script/virtual_machine.h"
#include "kit/kit.h"
#include "pc/video.h"
#include "support/ppm.h"
#include "support/program_run.h"

namespace kittest {

// A clean machine and kit in 80-column text; svga offers the SVGA modes as a detected card does.
inline void start_clean(bool svga) {
    script::reset();
    kit_reset_state();
    if (svga) kit_svga_init(1);
    pc::set_video_mode(pc::text_mode_80());
}

// Pictures start from a clean machine in 80-column text, with the SVGA modes offered.
class PictureTest : public ::testing::Test {
protected:
    void SetUp() override { start_clean(true); }
};

inline std::string picture_path(const std::string& name) { return std::string(QB_FIXTURES_DIR) + "/pictures/" + name; }

inline std::vector<std::uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The fixtures' truth: binary PPMs, as make_pictures.sh writes them; an empty one (0 x 0) when the
// file is no whole PPM.
using Ppm = qbtest::Ppm;
inline Ppm read_ppm(const std::string& path) {
    Ppm ppm;
    return qbtest::read_ppm(path, ppm) ? ppm : Ppm{};
}

// Screen pixels, seen through the palette, that differ from the picture drawn with its top-left
// at (left, top), each picture pixel covering scale x scale screen pixels.
inline int mismatches(const Ppm& picture, int left, int top, int scale = 1) {
    int bad = 0;
    const std::uint8_t* screen = pc::framebuffer();
    const int screen_w = pc::framebuffer_width();
    for (int y = 0; y < picture.height * scale; ++y)
        for (int x = 0; x < picture.width * scale; ++x) {
            const std::uint8_t* want =
                picture.rgb.data() + std::ptrdiff_t{((y / scale) * picture.width) + (x / scale)} * 3;
            const int sx = left + x, sy = top + y;
            if (sx >= screen_w || sy >= pc::framebuffer_height()) {
                ++bad;
                continue;
            }
            const pc::Rgb got = pc::palette_entry(screen[sy * screen_w + sx]);
            if (got.r != want[0] || got.g != want[1] || got.b != want[2]) ++bad;
        }
    return bad;
}

// Runs ImageMagick's convert with these arguments (paths quoted by the caller where needed);
// false when it fails or is missing.
inline bool convert(const std::string& arguments) {
    return std::system(("convert " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

// Picture tests whose cases all start from one 400 x 300 plasma of this seed (plasmas are slow to
// make), resized to each case's size; made() is false without ImageMagick's convert.
template <int Seed>
class PlasmaPictureTest : public PictureTest {
protected:
    static void SetUpTestSuite() {
        plasma_ = new qbtest::TempDir;
        made_ = convert("-seed " + std::to_string(Seed) + " -size 400x300 plasma: -depth 8 " + plasma_path());
    }
    static void TearDownTestSuite() {
        delete plasma_;
        plasma_ = nullptr;
    }
    static std::string plasma_path() { return (plasma_->path() / "plasma.png").string(); }
    static bool made() { return made_; }
    std::string at(const std::string& name) const { return (dir_.path() / name).string(); }

private:
    static inline qbtest::TempDir* plasma_ = nullptr;
    static inline bool made_ = false;
    qbtest::TempDir dir_;
};

// How the direct-colour screen differs from a picture placed with its top-left at (left, top):
// the largest difference of a channel, and how many pixels differ by more than tolerance.
struct DirectDifference {
    int worst = 0;
    int over = 0;
};
inline DirectDifference direct_difference(const Ppm& picture, int left, int top, int tolerance) {
    DirectDifference d;
    const std::uint8_t* screen = pc::direct_framebuffer();
    const int screen_w = pc::framebuffer_width(), screen_h = pc::framebuffer_height();
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const int sx = left + x, sy = top + y;
            if (screen == nullptr || sx < 0 || sy < 0 || sx >= screen_w || sy >= screen_h) {
                ++d.over;
                continue;
            }
            const std::uint8_t* want =
                picture.rgb.data() +
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(x)) *
                    3;
            const std::uint8_t* got =
                screen +
                (static_cast<std::size_t>(sy) * static_cast<std::size_t>(screen_w) + static_cast<std::size_t>(sx)) * 3;
            int worst = 0;
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int{got[c]} - int{want[c]}));
            d.worst = std::max(d.worst, worst);
            d.over += worst > tolerance;
        }
    return d;
}

// Direct-colour pixels outside the rectangle that are not black.
inline int lit_outside(int left, int top, int width, int height) {
    const std::uint8_t* screen = pc::direct_framebuffer();
    const int screen_w = pc::framebuffer_width(), screen_h = pc::framebuffer_height();
    int lit = 0;
    for (int y = 0; y < screen_h; ++y)
        for (int x = 0; x < screen_w; ++x) {
            if (x >= left && x < left + width && y >= top && y < top + height) continue;
            const std::uint8_t* p =
                screen +
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(screen_w) + static_cast<std::size_t>(x)) * 3;
            lit += (p[0] | p[1] | p[2]) != 0;
        }
    return lit;
}

// Everything the display shows, to tell whether a call changed it.
struct Screen {
    int mode = 0;
    std::vector<std::uint8_t> text;
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> palette;
    bool operator==(const Screen&) const = default;
};

inline Screen screen_now() {
    Screen s;
    s.mode = pc::video_mode().number;
    s.text.assign(pc::text_memory(), pc::text_memory() + pc::kTextMemoryBytes);
    const std::ptrdiff_t pixels = static_cast<std::ptrdiff_t>(pc::framebuffer_width()) * pc::framebuffer_height();
    if (pc::framebuffer() != nullptr) s.pixels.assign(pc::framebuffer(), pc::framebuffer() + pixels);
    if (pc::direct_framebuffer() != nullptr)
        s.pixels.assign(pc::direct_framebuffer(), pc::direct_framebuffer() + pixels * pc::kDirectPixelBytes);
    for (int i = 0; i < 256; ++i) {
        const pc::Rgb c = pc::palette_entry(i);
        s.palette.insert(s.palette.end(), {c.r, c.g, c.b});
    }
    return s;
}

}  // namespace kittest
