// Pictures in the scripted snapshots of a whole run: an animated GIF shows the frame due at each
// snapshot's virtual time, and a true-colour picture is snapped at the direct-colour mode's own
// 1024 x 768, or with --wide at the wide mode's 1920 x 1080.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kit/picture_check.h"
#include "scenario_support.h"

namespace {

using scenario::Game;
using scenario::time_of;

std::string fixture_bytes(const char* name) {
    std::ifstream in(kittest::picture_path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Colour {
    std::uint8_t r, g, b;
    bool operator==(const Colour&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Colour& c) {
    return os << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

constexpr Colour kRed{255, 0, 0}, kLime{0, 255, 0}, kBlue{0, 0, 255};

// A snapshot's picture through ImageMagick; width 0 when it cannot be read.
kittest::Ppm snapshot_picture(const Game& game, const std::string& name) {
    const std::string png = (game.dir().path() / (name + ".png")).string();
    const std::string ppm = (game.dir().path() / (name + ".ppm")).string();
    if (!kittest::convert(png + " -depth 8 PPM:" + ppm)) return {};
    return kittest::read_ppm(ppm);
}

Colour at(const kittest::Ppm& p, int x, int y) {
    const std::uint8_t* c =
        p.rgb.data() +
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 3;
    return Colour{c[0], c[1], c[2]};
}

const std::string kWelcome = "PLAYER 1 = P1.BIN\nLEARN = NO\nGAME = UNLOCKED\nUNLOCKED = UNLOCKED.BIN\nWELCOME = ";

struct Due {
    int at_ms;  // after the picture came up
    Colour outside_blue, inside_all;
};

TEST(AnimatedGif, EachSnapshotShowsTheFrameDueAtItsTime) {
    // anim_none: a 12 x 8 red screen; red at (0, 0), green at (4, 2), blue at (2, 1), each 8 x 6,
    // up for 100, 200 and 300 ms, played twice; then the last frame stays. Centred in 640 x 480.
    Game game(kWelcome + "ANIM.GIF\n");
    game.dir().write("ANIM.GIF", fixture_bytes("anim_none.gif"));
    const Due table[] = {{50, kRed, kRed},     {150, kLime, kLime},  {299, kLime, kLime},
                         {350, kLime, kBlue},  {650, kRed, kRed},    {800, kLime, kLime},
                         {1100, kLime, kBlue}, {1300, kLime, kBlue}, {3000, kLime, kBlue}};
    std::string script;
    for (const Due& d : table) script += std::to_string(d.at_ms) + " snap at" + std::to_string(d.at_ms) + "\n";
    const auto r = game.run(script + "3500 key Esc\n3600 key Esc\n3700 key Esc\n");
    ASSERT_EQ(time_of(r.log, "mode 25"), 0) << r.log;  // the picture is up from 0 ms on
    for (const Due& d : table) {
        SCOPED_TRACE(d.at_ms);
        const kittest::Ppm shot = snapshot_picture(game, "at" + std::to_string(d.at_ms));
        if (shot.width == 0) GTEST_SKIP() << "ImageMagick's convert is needed";
        ASSERT_EQ(shot.width, 640);
        const int left = (640 - 12) / 2, top = (480 - 8) / 2;
        EXPECT_EQ(at(shot, left + 10, top + 7), d.outside_blue);
        EXPECT_EQ(at(shot, left + 5, top + 3), d.inside_all);
    }
}

TEST(TrueColourPicture, IsSnappedAtTheModesOwnSize) {
    // 16 x 12, 64 times as large: 1024 x 768, pixel for pixel blocks of the PNG.
    Game game(kWelcome + "PHOTO.PNG\n");
    game.dir().write("PHOTO.PNG", fixture_bytes("photo_16x12.png"));
    const auto r = game.run("100 snap photo\n500 key Esc\n600 key Esc\n700 key Esc\n");
    EXPECT_GE(time_of(r.log, "mode 28"), 0) << r.log;
    const kittest::Ppm shot = snapshot_picture(game, "photo");
    if (shot.width == 0) GTEST_SKIP() << "ImageMagick's convert is needed";
    ASSERT_EQ(shot.width, 1024);
    ASSERT_EQ(shot.height, 768);
    const kittest::Ppm truth = kittest::read_ppm(kittest::picture_path("photo_16x12.ppm"));
    int wrong = 0;
    for (int y = 0; y < 768; y += 7)
        for (int x = 0; x < 1024; x += 7) {
            const std::uint8_t* want = truth.rgb.data() + std::ptrdiff_t{((y / 64) * 16) + (x / 64)} * 3;
            wrong += at(shot, x, y) != Colour{want[0], want[1], want[2]};
        }
    EXPECT_EQ(wrong, 0);
}

// A 32 x 18 photo (16:9) whose every pixel differs from its neighbours, as a PNG in dir.
kittest::Ppm write_wide_photo(const qbtest::TempDir& dir, const std::string& name) {
    kittest::Ppm photo;
    photo.width = 32;
    photo.height = 18;
    for (int y = 0; y < photo.height; ++y)
        for (int x = 0; x < photo.width; ++x) {
            photo.rgb.push_back(static_cast<std::uint8_t>(x * 8));
            photo.rgb.push_back(static_cast<std::uint8_t>(y * 14));
            photo.rgb.push_back(static_cast<std::uint8_t>(255 - x * 4 - y * 3));
        }
    std::string ppm = "P6\n32 18\n255\n";
    ppm.append(photo.rgb.begin(), photo.rgb.end());
    dir.write("wide.ppm", ppm);
    if (!kittest::convert((dir.path() / "wide.ppm").string() + " " + (dir.path() / name).string())) return {};
    return photo;
}

// The pixels of shot that differ from photo enlarged factor times with its top-left at (left, top).
int block_mismatches(const kittest::Ppm& shot, const kittest::Ppm& photo, int factor, int left, int top) {
    int wrong = 0;
    for (int y = 0; y < photo.height * factor; y += 5)
        for (int x = 0; x < photo.width * factor; x += 5) {
            const std::uint8_t* want = photo.rgb.data() + std::ptrdiff_t{(y / factor) * photo.width + x / factor} * 3;
            wrong += at(shot, left + x, top + y) != Colour{want[0], want[1], want[2]};
        }
    return wrong;
}

// --wide: the scripted show is seen on a 1920 x 1080 display, and a 16:9 photo fills it edge to
// edge in the wide mode (32 x 18 enlarged 60 times, pixel for pixel blocks), where without the
// option the 4:3 mode leaves it a band of black above and below (enlarged 32 times: 1024 x 576).
TEST(WidePicture, A16By9PhotoFillsTheWideDisplayEdgeToEdge) {
    for (const bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "--wide" : "without --wide");
        Game game(kWelcome + "WIDE.PNG\n");
        const kittest::Ppm photo = write_wide_photo(game.dir(), "WIDE.PNG");
        if (photo.width == 0) GTEST_SKIP() << "ImageMagick's convert is needed";
        const auto r = game.run("100 snap photo\n500 key Esc\n600 key Esc\n700 key Esc\n",
                                wide ? std::vector<std::string>{"--wide"} : std::vector<std::string>{});
        EXPECT_EQ(time_of(r.log, wide ? "mode 29" : "mode 28"), 0) << r.log;
        EXPECT_EQ(time_of(r.log, wide ? "mode 28" : "mode 29"), -1) << r.log;
        const kittest::Ppm shot = snapshot_picture(game, "photo");
        if (wide) {
            ASSERT_EQ(shot.width, 1920);
            ASSERT_EQ(shot.height, 1080);
            EXPECT_EQ(block_mismatches(shot, photo, 60, 0, 0), 0);
            EXPECT_EQ(at(shot, 1919, 1079), (Colour{248, 238, 80}));  // the photo's last pixel, to the corner
        } else {
            ASSERT_EQ(shot.width, 1024);
            ASSERT_EQ(shot.height, 768);
            EXPECT_EQ(block_mismatches(shot, photo, 32, 0, 96), 0);
            EXPECT_EQ(at(shot, 512, 95), (Colour{0, 0, 0}));
            EXPECT_EQ(at(shot, 512, 672), (Colour{0, 0, 0}));
        }
    }
}

// With --wide a text screen, an animated GIF and a 24-bit PCX are shown as without it: the same
// modes, the same LOG, the same snapshots byte for byte.
TEST(WidePicture, TextScreensAndTheOtherPicturesStayAsTheyAre) {
    const std::string script =
        "100 snap text\n200 key Enter\n300 snap gif\n400 key Enter\n500 snap pcx\n"
        "600 key Esc\n700 key Esc\n800 key Esc\n";
    std::string logs[2], shots[2];
    for (const bool wide : {false, true}) {
        Game game(kWelcome + "WELCOME.BIN ANIM.GIF RGB.PCX\n");
        game.dir().write("ANIM.GIF", fixture_bytes("anim_none.gif"));
        game.dir().write("RGB.PCX", fixture_bytes("rgb_im.pcx"));
        const auto r = game.run(script, wide ? std::vector<std::string>{"--wide"} : std::vector<std::string>{});
        logs[wide] = r.log;
        for (const char* name : {"text", "gif", "pcx"})
            shots[wide] += game.dir().read(std::string(name) + ".png") + game.dir().read(std::string(name) + ".txt");
    }
    EXPECT_NE(time_of(logs[1], "mode 25"), -1) << logs[1];
    EXPECT_NE(time_of(logs[1], "mode 28"), -1) << logs[1];
    EXPECT_EQ(logs[1], logs[0]);
    EXPECT_FALSE(shots[0].empty());
    EXPECT_TRUE(shots[1] == shots[0]);
}

}  // namespace
