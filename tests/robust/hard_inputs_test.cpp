// Inputs at the edges of size: a 1 MB QUIZBELL.INI, a media list of 10,000 files, pictures whose
// headers claim enormous or empty sizes, 1 MB of escape sequences. Each must finish with the
// right result, leave the machine in a sane state and not grow memory with what it claims.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/directive_parser.h"
#include "frontend/script/virtual_machine.h"
#include "game/settings.h"
#include "media/media_list.h"
#include "media/show_file.h"
#include "pc/console_out.h"
#include "pc/video.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kOneMiB = 1 << 20;
// Far below what the claimed sizes would take (65535 x 65535 bytes is 4 GiB).
constexpr long kAllowedPeakGrowthKb = 256L * 1024;

long peak_rss_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::string read_fixture(const char* relative) {
    std::ifstream in(fs::path(QB_FIXTURES_DIR) / "regressions" / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test works in a fresh directory of its own, with the machine as at start and the console
// kept off the test's stdout.
class HardInput : public ::testing::Test {
protected:
    void SetUp() override {
        pc::console_stop_passthrough();
        script::reset();
        reset_game_settings();
        clear_all_media_lists();
        pc::set_video_mode(pc::text_mode_80());
        peak_before_kb_ = peak_rss_kb();
    }
    void TearDown() override {
        EXPECT_LE(peak_rss_kb() - peak_before_kb_, kAllowedPeakGrowthKb);
        clear_all_media_lists();
    }

    qbtest::WorkDir dir_;

private:
    long peak_before_kb_ = 0;
};

// ---- QUIZBELL.INI of 1 MB ----

struct BigConfig {
    const char* name;
    std::string text;
    int errors;
    int welcome_files;
};
void PrintTo(const BigConfig& c, std::ostream* os) { *os << c.name; }

// Lines of three kinds until 1 MB: a good setting, a bad value (one error each), a file list.
BigConfig many_lines() {
    BigConfig c{"ManyLines", "", 0, 0};
    for (int i = 0; c.text.size() < kOneMiB; ++i) {
        switch (i % 4) {
            case 0: c.text += "TIEBREAKER = SLOWEST   ; fine\r\n"; break;
            case 1:
                c.text += "CHECKPORT = MAYBE\r\n";
                ++c.errors;
                break;
            case 2:
                c.text += "WELCOME = A.BIN\n";
                ++c.welcome_files;
                break;
            default: c.text += "\n\n   \t\n"; break;
        }
    }
    return c;
}

std::vector<BigConfig> big_configs() {
    return {
        many_lines(),
        // One word of 1 MB with no line end: read in 255-byte pieces, still one identifier.
        {"OneHugeWord", std::string(kOneMiB, 'A'), 1, 0},
        // An opening quote and 1 MB that never closes it.
        {"UnclosedQuote", "NAME 1 = \"" + std::string(kOneMiB, 'q'), 1, 0},
        // A comment of 1 MB, then a good directive.
        {"HugeComment", std::string("#").append(kOneMiB, '-').append("\nWELCOME A.BIN"), 0, 1},
        // 1 MB of commas after a list: the second comma breaks it (two errors), the rest of the
        // line is passed over.
        {"EndlessCommas", "WELCOME = A.BIN" + std::string(kOneMiB, ','), 2, 1},
    };
}

class BigConfigFile : public HardInput, public ::testing::WithParamInterface<BigConfig> {};

TEST_P(BigConfigFile, CountsEveryErrorAndKeepsEveryFile) {
    const BigConfig& c = GetParam();
    dir_.write("A.BIN", std::string(4000, '\x07'));
    dir_.write("QUIZBELL.INI", c.text);
    load_config("QUIZBELL.INI");
    EXPECT_EQ(ErrorCount, c.errors);
    EXPECT_EQ(WelcomeMedia.count(), c.welcome_files);
}

INSTANTIATE_TEST_SUITE_P(Robust, BigConfigFile, ::testing::ValuesIn(big_configs()),
                         [](const ::testing::TestParamInfo<BigConfig>& param) {
                             return std::string(param.param.name);
                         });

// ---- A media list of 10,000 files ----

TEST_F(HardInput, MediaListOfTenThousandFiles) {
    constexpr int kFiles = 10000;
    std::string ini = "CREDITS =";
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = std::string("F").append(std::to_string(i)).append(".BIN");
        dir_.write(name, "");
        // Ten names a line, the list carried on by a comma at each line's end.
        ini += " " + name + (i + 1 == kFiles ? "\n" : i % 10 == 9 ? ",\n" : ",");
    }
    dir_.write("QUIZBELL.INI", ini);
    load_config("QUIZBELL.INI");
    EXPECT_EQ(ErrorCount, 0);
    ASSERT_EQ(CreditsMedia.count(), kFiles);
    EXPECT_EQ(CreditsMedia.entry(0).path(), "F0.BIN");
    EXPECT_EQ(CreditsMedia.entry(kFiles - 1).path(), "F9999.BIN");
    CreditsMedia.show_random();
    EXPECT_GE(CreditsMedia.cursor(), 0);
    EXPECT_LT(CreditsMedia.cursor(), kFiles);
}

// ---- Pictures that claim too much or nothing ----

// Marks every cell so that any change to the text screen shows.
void mark_text_screen() {
    std::uint8_t* m = pc::text_memory();
    for (int i = 0; i < 80 * 25 * 2; ++i) m[i] = static_cast<std::uint8_t>(i * 31 + 7);
}

bool text_screen_marked() {
    const std::uint8_t* m = pc::text_memory();
    for (int i = 0; i < 80 * 25 * 2; ++i)
        if (m[i] != static_cast<std::uint8_t>(i * 31 + 7)) return false;
    return true;
}

TEST_F(HardInput, PcxClaimingSixtyFiveThousandSquaredIsRefusedAndTheScreenStays) {
    dir_.write("HUGE.PCX", read_fixture("pcx/huge_dimensions.pcx"));
    enable_svga();
    mark_text_screen();
    EXPECT_EQ(show_picture("HUGE.PCX"), -1);
    EXPECT_EQ(pc::video_mode().number, 3);
    EXPECT_TRUE(text_screen_marked());
}

struct OddGif {
    const char* name;
    const char* fixture;
};
void PrintTo(const OddGif& c, std::ostream* os) { *os << c.fixture; }

class OddGifFile : public HardInput, public ::testing::WithParamInterface<OddGif> {};

// A GIF is always shown once a graphics mode is set, whatever the kit makes of its frames.
TEST_P(OddGifFile, IsShownInAGraphicsModeWithoutFault) {
    dir_.write("ODD.GIF", read_fixture(GetParam().fixture));
    enable_svga();
    EXPECT_EQ(show_picture("ODD.GIF"), 0);
    EXPECT_EQ(pc::video_mode().kind, pc::ModeKind::Graphics);
    EXPECT_GT(pc::framebuffer_width(), 0);
}

INSTANTIATE_TEST_SUITE_P(Robust, OddGifFile,
                         ::testing::Values(OddGif{"ZeroSizeFrame", "gif/zero_size_frame.gif"},
                                           OddGif{"ZeroSizeScreenAndFrame", "gif/zero_size_screen_and_frame.gif"},
                                           OddGif{"HugeFrameWithoutData", "gif/huge_frame.gif"}),
                         [](const ::testing::TestParamInfo<OddGif>& param) { return std::string(param.param.name); });

// ---- 1 MB of escape sequences ----

std::string escape_storm() {
    static const char* const kPieces[] = {
        "\x1b[999;999H",
        "\x1b[0;0H",
        "\x1b[99999999999999999999A",
        "\x1b[65535B",
        "\x1b[200C",
        "\x1b[200D",
        "\x1b[s",
        "\x1b[u",
        "\x1b[2J",
        "\x1b[K",
        "\x1b[1;5;7;31;42;99;1000m",
        "\x1b[m",
        "\x1b[0;65;\"boom\";p",
        "\x1b[=7h",
        "\x1b[?25l",
        "\x1b[;;;;;;;;;;;;;;;;;;;;H",
        "\t\t\t\t\t\t\t\t\t\t\t",
        "\b\b\b",
        "\r\n",
        "\x1b",
        "\x1b[",
        "text",
    };
    std::string out;
    std::uint32_t seed = 12345;
    while (out.size() < kOneMiB) {
        seed = seed * 1103515245u + 12345u;
        out += kPieces[(seed >> 16) % (sizeof kPieces / sizeof kPieces[0])];
    }
    // A parameter that never ends, then the end of the file.
    out += "\x1b[" + std::string(4096, '9');
    return out;
}

TEST_F(HardInput, AnsFileOfEscapeSequencesLeavesTheCursorOnTheScreen) {
    dir_.write("STORM.ANS", escape_storm());
    EXPECT_EQ(show_file("STORM.ANS"), 0);
    EXPECT_EQ(pc::video_mode().number, 3);
    EXPECT_GE(pc::cursor_row(), 0);
    EXPECT_LT(pc::cursor_row(), 25);
    EXPECT_GE(pc::cursor_column(), 0);
    EXPECT_LT(pc::cursor_column(), 80);
}

}  // namespace
