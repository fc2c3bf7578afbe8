// Showing media files by type: text-screen images, text files and pictures, and the mode operations.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "frontend/script/virtual_machine.h"
#include "kit/kit.h"
#include "kit/picture_check.h"
#include "media/show_file.h"
#include "pc/video.h"
#include "support/program_run.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::size_t kScreenBytes = 4000;

// Bytes that differ from cell to cell and from file to file.
Bytes distinct_bytes(std::size_t n, std::uint8_t salt) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>((i * 7 + salt) % 251 + 1);
    return b;
}

class ShowFile : public ::testing::Test {
protected:
    void SetUp() override {
        script::reset();
        kit_reset_state();
        reset_console_state();
        FileBuffer.fill(0);
        pc::set_video_mode(pc::text_mode_80());
        script::clear_log();
    }

    std::string file(const std::string& name, const Bytes& bytes) const {
        std::string path = (dir_.path() / name).string();
        kittest::write_bytes(path, bytes);
        return path;
    }
    static std::string fixture(const char* name) { return kittest::picture_path(name); }
    // A fixture copied under an upper-case name, as media lists pass them.
    std::string fixture_as(const char* name, const std::string& as) const {
        return file(as, kittest::read_bytes(fixture(name)));
    }
    static Bytes screen_bytes(std::size_t n = kScreenBytes) { return Bytes(pc::text_memory(), pc::text_memory() + n); }
    static bool mode_was_set() {
        for (const std::string& line : script::log_lines())
            if (line.find(" mode ") != std::string::npos) return true;
        return false;
    }

    qbtest::TempDir dir_;
};

TEST_F(ShowFile, AFullTextScreenImageFillsTheScreen) {
    const Bytes cells = distinct_bytes(kScreenBytes, 3);
    pc::set_video_mode(pc::VideoMode{20, pc::ModeKind::Graphics, 320, 200, 256});
    EXPECT_EQ(show_file(file("TEAM.BIN", cells).c_str()), 0);
    EXPECT_EQ(pc::video_mode().number, 3);
    EXPECT_EQ(screen_bytes(), cells);
}

TEST_F(ShowFile, AShortImageLeavesWhatTheBufferHeldFromTheFileBefore) {
    const Bytes before = distinct_bytes(kScreenBytes, 5);
    const Bytes shorter = distinct_bytes(1000, 77);
    ASSERT_EQ(show_file(file("A.BIN", before).c_str()), 0);
    ASSERT_EQ(show_file(file("B.BIN", shorter).c_str()), 0);
    Bytes expected = before;
    std::copy(shorter.begin(), shorter.end(), expected.begin());
    EXPECT_EQ(screen_bytes(), expected);
}

TEST_F(ShowFile, AShortImageAsTheFirstFileLeavesBlackEmptyCells) {
    const Bytes shorter = distinct_bytes(322, 9);
    ASSERT_EQ(show_file(file("A.BIN", shorter).c_str()), 0);
    Bytes expected(kScreenBytes, 0);
    std::copy(shorter.begin(), shorter.end(), expected.begin());
    EXPECT_EQ(screen_bytes(), expected);
}

TEST_F(ShowFile, ATextFileLeftInTheBufferShowsUnderAShortImage) {
    const Bytes text = distinct_bytes(3000, 11);
    ASSERT_EQ(show_file(file("NOTE.ASC", text).c_str()), 0);
    ASSERT_EQ(show_file(file("TINY.BIN", Bytes{'X', 0x4F}).c_str()), 0);
    EXPECT_EQ(pc::text_memory()[0], 'X');
    EXPECT_EQ(pc::text_memory()[1], 0x4F);
    EXPECT_TRUE(std::equal(text.begin() + 2, text.end(), pc::text_memory() + 2));
}

TEST_F(ShowFile, BytesPastTheScreenAreReadButNotShown) {
    const Bytes cells = distinct_bytes(4008, 13);
    ASSERT_EQ(show_file(file("TEAM.BIN", cells).c_str()), 0);
    EXPECT_TRUE(std::equal(cells.begin(), cells.end(), FileBuffer.begin()));
    EXPECT_EQ(screen_bytes(), Bytes(cells.begin(), cells.begin() + kScreenBytes));
    EXPECT_EQ(pc::text_memory()[4000], ' ');  // the next row of memory: as the mode set left it
    EXPECT_EQ(pc::text_memory()[4001], 0x07);
}

struct SavedScreenName {
    const char* name;
    std::size_t skip;
};
void PrintTo(const SavedScreenName& c, std::ostream* os) { *os << c.name; }

class TextScreenNames : public ShowFile, public ::testing::WithParamInterface<SavedScreenName> {};

TEST_P(TextScreenNames, SkipSevenBytesWhenTheNameHoldsBsv) {
    const Bytes bytes = distinct_bytes(4007, 17);
    ASSERT_EQ(show_file(file(GetParam().name, bytes).c_str()), 0);
    const std::size_t skip = GetParam().skip;
    EXPECT_EQ(screen_bytes(), Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(skip),
                                    bytes.begin() + static_cast<std::ptrdiff_t>(skip + kScreenBytes)));
}

INSTANTIATE_TEST_SUITE_P(Names, TextScreenNames,
                         ::testing::Values(SavedScreenName{"TEAM.BIN", 0}, SavedScreenName{"TEAM.BSV", 7},
                                           SavedScreenName{"TEAM.BSV.BIN", 7}, SavedScreenName{"TEAM.BIN.BSV", 7},
                                           SavedScreenName{"TEAM.BIN.PCX", 0}, SavedScreenName{"X.BSVQ", 7},
                                           SavedScreenName{"TEAM.BIN.ANS", 0}),
                         [](const auto& case_info) {
                             std::string n = case_info.param.name;
                             for (char& c : n)
                                 if (c == '.') c = '_';
                             return n;
                         });

TEST_F(ShowFile, ATextFileGoesToTheConsoleByteForByteInChunks) {
    Bytes text = distinct_bytes(10000, 19);  // more than two buffers' worth
    text[0] = 0x1B;                          // escape sequences pass through untouched
    text[1] = '[';
    text[2] = 'm';
    const std::string path = file("WELCOME.ANS", text);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(show_file(path.c_str()), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, std::string(text.begin(), text.end()));
    EXPECT_EQ(pc::video_mode().number, 3);
    EXPECT_FALSE(pc::cursor_visible());
}

TEST_F(ShowFile, AnEmptyTextFileClearsTheScreenHidesTheCursorAndWritesNothing) {
    for (std::size_t i = 0; i < kScreenBytes; ++i) pc::text_memory()[i] = 0x41;
    pc::set_cursor_position(10, 10);
    const std::string path = file("EMPTY.ASC", {});
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(show_file(path.c_str()), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    for (std::size_t i = 0; i < kScreenBytes; i += 2) {
        ASSERT_EQ(pc::text_memory()[i], ' ') << i;
        ASSERT_EQ(pc::text_memory()[i + 1], 0x07) << i;
    }
    EXPECT_FALSE(pc::cursor_visible());
    EXPECT_EQ(pc::cursor_row(), 0);
    EXPECT_EQ(pc::cursor_column(), 0);
}

// (A GIF is the exception: its mode is set before the file is opened.)
TEST_F(ShowFile, WhatCannotBeOpenedOrHasNoKnownTypeLeavesTheScreenAlone) {
    for (std::size_t i = 0; i < kScreenBytes; ++i) pc::text_memory()[i] = static_cast<std::uint8_t>(i);
    const kittest::Screen before = kittest::screen_now();
    const std::string missing = (dir_.path() / "GONE").string();
    for (const std::string& path : {missing + ".BIN", missing + ".BSV", missing + ".ANS", missing + ".ASC",
                                    missing + ".PCX", file("NOTES.TXT", {'h', 'i'}), std::string()}) {
        script::clear_log();
        EXPECT_EQ(show_file(path.c_str()), -1) << path;
        EXPECT_FALSE(mode_was_set()) << path;
        EXPECT_EQ(kittest::screen_now(), before) << path;
    }
    EXPECT_EQ(show_file(nullptr), -1);
    EXPECT_EQ(kittest::screen_now(), before);
}

TEST_F(ShowFile, FilesAreOpenedByTheirDosNames) {
    const std::string path = file("TEAM.BIN", distinct_bytes(4000, 1));
    ASSERT_EQ(show_file(path.c_str()), 0);
    bool opened = false;
    for (const std::string& line : script::log_lines())
        opened |= line.find("open " + path + " ok") != std::string::npos;
    EXPECT_TRUE(opened);
}

TEST_F(ShowFile, APcxPictureIsShownInTheModeItsHeaderNames) {
    const kittest::Ppm truth = kittest::read_ppm(fixture("ega_1x4.ppm"));
    ASSERT_EQ(show_file(fixture_as("ega_1x4.pcx", "TEAM.PCX").c_str()), 0);
    EXPECT_EQ(pc::video_mode().number, 13);
    EXPECT_EQ(kittest::mismatches(truth, 0, 0), 0);
}

// A PCX of width x height made from a fixture by moving its far corner (its data then runs short).
Bytes stretched_pcx(const char* fixture_name, int width, int height) {
    Bytes b = kittest::read_bytes(kittest::picture_path(fixture_name));
    const int corners[] = {0, 0, width - 1, height - 1};
    for (int i = 0; i < 4; ++i) {
        b[4 + static_cast<std::size_t>(i) * 2] = static_cast<std::uint8_t>(corners[i] & 0xFF);
        b[5 + static_cast<std::size_t>(i) * 2] = static_cast<std::uint8_t>(corners[i] >> 8);
    }
    return b;
}
Bytes svga_pcx() { return stretched_pcx("vga_8x1.pcx", 640, 480); }

TEST_F(ShowFile, APcxNeedingSvgaIsRefusedUntilSvgaIsEnabled) {
    const std::string path = file("BIG.PCX", svga_pcx());
    pc::text_memory()[0] = 'Q';
    const kittest::Screen before = kittest::screen_now();
    EXPECT_EQ(show_file(path.c_str()), -1);
    EXPECT_FALSE(mode_was_set());
    EXPECT_EQ(kittest::screen_now(), before);
    enable_svga();
    EXPECT_EQ(show_file(path.c_str()), 0);
    EXPECT_EQ(pc::video_mode().number, 25);
}

TEST_F(ShowFile, ASixteenColourPcxThatAVgaModeHoldsIsShownWithoutSvga) {
    EXPECT_EQ(show_file(file("TALL.PCX", stretched_pcx("ega_1x4.pcx", 640, 400)).c_str()), 0);
    EXPECT_EQ(pc::video_mode().number, 18);
}

TEST_F(ShowFile, APcxWithNoModeOrABadHeaderIsRefusedWithTheScreenAsItWas) {
    Bytes two_planes = kittest::read_bytes(fixture("vga_8x1.pcx"));
    two_planes[65] = 2;
    Bytes not_pcx = kittest::read_bytes(fixture("vga_8x1.pcx"));
    not_pcx[0] = 0;
    pc::text_memory()[0] = 'Q';
    const kittest::Screen before = kittest::screen_now();
    enable_svga();
    for (const std::string& path :
         {file("TWO.PCX", two_planes), file("NOT.PCX", not_pcx), file("SHORT.PCX", Bytes(127, 10))}) {
        script::clear_log();
        EXPECT_EQ(show_file(path.c_str()), -1) << path;
        EXPECT_FALSE(mode_was_set());
        EXPECT_EQ(kittest::screen_now(), before) << path;
    }
}

TEST_F(ShowFile, AGifIsShownInMode20WithoutSvgaAndInMode25WithIt) {
    const std::string path = fixture_as("local.gif", "PIC.GIF");
    EXPECT_EQ(show_file(path.c_str()), 0);
    EXPECT_EQ(pc::video_mode().number, 20);
    enable_svga();
    EXPECT_EQ(show_file(path.c_str()), 0);
    EXPECT_EQ(pc::video_mode().number, 25);
    EXPECT_EQ(kittest::mismatches(kittest::read_ppm(fixture("local.ppm")), (640 - 64) / 2, (480 - 48) / 2), 0);
}

TEST_F(ShowFile, ADamagedOrMissingGifStillSetsItsModeAndCountsAsShown) {
    const std::string missing = (dir_.path() / "GONE.GIF").string();
    for (const std::string& path : {file("BAD.GIF", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 2}), missing}) {
        pc::set_video_mode(pc::text_mode_80());
        EXPECT_EQ(show_file(path.c_str()), 0);
        EXPECT_EQ(pc::video_mode().number, 20);
        const kittest::Screen screen = kittest::screen_now();
        EXPECT_TRUE(std::all_of(screen.pixels.begin(), screen.pixels.end(), [](std::uint8_t v) { return v == 0; }));
    }
}

// The mark that lets a frontend keep its frame through a picture's mode set ends with the picture,
// whether it was drawn, broke off or was refused: a mark left on would freeze the window at stop
// points after it.
TEST_F(ShowFile, APictureIsNoLongerMarkedAsDrawnOnceShowPictureReturns) {
    enable_svga();
    Bytes cut = kittest::read_bytes(fixture("photo_16x12.png"));
    cut.resize(60);
    const std::string paths[] = {fixture_as("local.gif", "PIC.GIF"),
                                 fixture_as("ega_1x4.pcx", "TEAM.PCX"),
                                 fixture_as("photo_16x12.png", "TEAM.PNG"),
                                 file("BAD.GIF", Bytes{'G', 'I', 'F', '8'}),
                                 file("CUT.PNG", cut),
                                 file("SHORT.PCX", Bytes(127, 10)),
                                 (dir_.path() / "GONE.GIF").string()};
    for (const std::string& path : paths) {
        (void)show_file(path.c_str());
        EXPECT_EQ(pc::picture_drawing_since_ms(), -1) << path;
    }
}

TEST_F(ShowFile, ATruncatedPcxWithAGoodHeaderCountsAsShown) {
    Bytes cut = kittest::read_bytes(fixture("vga_8x1.pcx"));
    cut.resize(300);
    EXPECT_EQ(show_file(file("CUT.PCX", cut).c_str()), 0);
    EXPECT_EQ(pc::video_mode().number, 20);
}

// A picture of the fixtures enlarged by a whole factor, as the direct-colour mode shows it.
kittest::Ppm enlarged(const kittest::Ppm& p, int factor) {
    kittest::Ppm out{p.width * factor, p.height * factor, {}};
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const auto at = std::ptrdiff_t{((y / factor) * p.width) + (x / factor)} * 3;
            out.rgb.insert(out.rgb.end(), p.rgb.begin() + at, p.rgb.begin() + at + 3);
        }
    return out;
}

TEST_F(ShowFile, ATwentyFourBitPcxFromImageMagicksDefaultsShowsItsPicture) {
    // 61 x 37 in 24 bits (convert's PCX of a photo): 16 times as large, centred on black.
    enable_svga();
    ASSERT_EQ(show_file(fixture_as("rgb_im.pcx", "ALICE.PCX").c_str()), 0);
    EXPECT_EQ(pc::video_mode().number, kKitTrueColour);
    const kittest::Ppm truth = enlarged(kittest::read_ppm(fixture("rgb_im.ppm")), 16);
    const int left = (1024 - truth.width) / 2, top = (768 - truth.height) / 2;
    EXPECT_EQ(kittest::direct_difference(truth, left, top, 0).over, 0);
    EXPECT_EQ(kittest::lit_outside(left, top, truth.width, truth.height), 0);
}

struct PictureName {
    const char* name;
    const char* fixture;  // the bytes the file holds
    int mode;             // the mode it is shown in; -1: not shown
};

void PrintTo(const PictureName& p, std::ostream* os) { *os << p.name; }

class PictureNames : public ShowFile, public ::testing::WithParamInterface<PictureName> {};

TEST_P(PictureNames, AreTakenByTheFirstTypeTheNameHolds) {
    const PictureName& p = GetParam();
    enable_svga();
    EXPECT_EQ(show_file(fixture_as(p.fixture, p.name).c_str()), p.mode < 0 ? -1 : 0);
    EXPECT_EQ(pc::video_mode().number, p.mode < 0 ? 3 : p.mode);
}

INSTANTIATE_TEST_SUITE_P(Names, PictureNames,
                         ::testing::Values(PictureName{"TEAM.PNG", "photo_16x12.png", kKitTrueColour},
                                           PictureName{"TEAM.JPG", "photo_16x12.jpg", kKitTrueColour},
                                           PictureName{"TEAM.JPEG", "photo_16x12.jpg", kKitTrueColour},
                                           PictureName{"TEAM.BMP", "photo_16x12.bmp", kKitTrueColour},
                                           PictureName{"TEAM.WEBP", "photo_16x12.webp", kKitTrueColour},
                                           // The content says which of the four it is, whatever the name says.
                                           PictureName{"PNG_AS.JPG", "photo_16x12.png", kKitTrueColour},
                                           PictureName{"X.PNGS", "photo_16x12.png", kKitTrueColour},
                                           // The types tested before keep their meaning.
                                           PictureName{"TEAM.PNG.BIN", "photo_16x12.png", 3},
                                           PictureName{"TEAM.ANS.PNG", "photo_16x12.png", 3},
                                           PictureName{"TEAM.GIF.PNG", "photo_16x12.png", 25},
                                           PictureName{"TEAM.PCX.JPG", "photo_16x12.jpg", -1},
                                           PictureName{"TEAM.JPG.GIF", "local.gif", 25}),
                         [](const auto& p) {
                             std::string n = p.param.name;
                             for (char& c : n)
                                 if (c == '.') c = '_';
                             return n;
                         });

Bytes png_claiming(std::uint32_t width, std::uint32_t height) {
    Bytes b = kittest::read_bytes(kittest::picture_path("photo_16x12.png"));
    for (int i = 0; i < 4; ++i) {
        b[16 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        b[20 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    return b;
}

TEST_F(ShowFile, ATrueColourPictureIsRefusedBeforeItsModeWithoutSvgaOrWithARefusedHeader) {
    pc::text_memory()[0] = 'Q';
    const kittest::Screen before = kittest::screen_now();
    const std::string png = fixture_as("photo_16x12.png", "TEAM.PNG");
    const std::string pcx = fixture_as("rgb_im.pcx", "ALICE.PCX");
    EXPECT_EQ(show_file(png.c_str()), -1);
    EXPECT_EQ(show_file(pcx.c_str()), -1);
    enable_svga();
    // A file of more than 256 MB (sparse: its good header, then nothing).
    const std::string long_file = fixture_as("photo_16x12.png", "LONG.PNG");
    std::filesystem::resize_file(long_file, 256u * 1024 * 1024 + 1);
    for (const std::string& path : {file("HUGE.PNG", png_claiming(9000, 10)), file("EMPTY.PNG", png_claiming(0, 12)),
                                    file("JUNK.JPG", Bytes(300, 0x41)), file("NONE.BMP", {'B', 'M'}), long_file}) {
        EXPECT_EQ(show_file(path.c_str()), -1) << path;
    }
    EXPECT_FALSE(mode_was_set());
    EXPECT_EQ(kittest::screen_now(), before);
}

TEST_F(ShowFile, ATrueColourPictureWithAGoodHeaderAndBadDataIsShownBlack) {
    enable_svga();
    Bytes cut = kittest::read_bytes(fixture("photo_16x12.png"));
    cut.resize(60);
    EXPECT_EQ(show_file(file("CUT.PNG", cut).c_str()), 0);
    EXPECT_EQ(pc::video_mode().number, kKitTrueColour);
    EXPECT_EQ(kittest::lit_outside(0, 0, 0, 0), 0);
}

TEST_F(ShowFile, ModeOperations) {
    set_text_mode_40();
    EXPECT_EQ(pc::video_mode().number, 0);
    set_text_mode();
    EXPECT_EQ(pc::video_mode().number, 3);
    EXPECT_EQ(kit_test_mode(25, 1), 0);
    enable_svga();
    EXPECT_NE(kit_test_mode(25, 1), 0);
}

TEST_F(ShowFile, RestoringTheTextModeLeavesABlankScreen) {
    pc::set_video_mode(pc::VideoMode{20, pc::ModeKind::Graphics, 320, 200, 256});
    ::testing::internal::CaptureStdout();
    restore_text_mode();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\x1b[2J");
    EXPECT_EQ(pc::video_mode().number, 3);
    for (std::size_t i = 0; i < kScreenBytes; i += 2) {
        ASSERT_EQ(pc::text_memory()[i], ' ');
        ASSERT_EQ(pc::text_memory()[i + 1], 0x07);
    }
}

}  // namespace
