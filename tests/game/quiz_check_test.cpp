// quizbell --check: start-up's own messages, then each listed file that will not show as intended
// with the directive and line that listed it, what the machine offers, and the exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/program_run.h"

namespace {

using qbtest::RunResult;
using qbtest::TempDir;

const std::string kBanner = "QuizBell - the quiz show buzzer system\r\nv1.1 for Linux desktops\r\n\r\n";
// What the scripted frontend offers, when its script attaches buzzers.
const std::string kScriptedEquipment =
    "Buzzers: 1 seen\r\n"
    "  the script's buzzers: read with time stamps\r\n"
    "Sound: the log's tone lines\r\n"
    "Keyboard LEDs: can be set (the log's leds lines)\r\n"
    "Font: found\r\n";
const std::string kRuns = "\r\nThe quiz will run as written.\r\n";
const std::string kWillNotRun = "\r\nThe quiz will not run as written.\r\n";
const std::string kNoDevices = "CHECKPORT = NO\nMOUSE = NO\n";

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(QB_FIXTURES_DIR) + "/check/" + name, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

std::string screen_bytes(std::size_t count) { return std::string(count, '\x1F'); }

// The check on the scripted frontend, in dir.
RunResult check_scripted(const TempDir& dir, const std::string& script = "") {
    dir.write("test.script", script);
    RunResult r =
        qbtest::run_in(dir.path(), qbtest::executable("QB_SCRIPTED"),
                       {"--check", (dir.path() / "test.script").string(), (dir.path() / "test.log").string()});
    r.log = dir.read("test.log");
    return r;
}

// A broken quiz: every fault is listed with its directive and its line (a continued list keeps
// counting lines), a file listed twice is listed twice, and start-up's messages come first as
// start-up prints them. With the SVGA modes off, the true-colour pictures (a 24-bit PCX as
// ImageMagick writes it by default, a PNG) have no mode to show in. Nothing is drawn: the only mode
// set is start-up's text mode.
TEST(QuizCheck, ListsEachFaultWithTheDirectiveAndLineThatListedIt) {
    TempDir dir;
    dir.write("QUIZBELL.INI", kNoDevices +
                                  "SVGA = NO\n"
                                  "PLAYER 1 = GOOD.BIN\n"
                                  "PLAYER 2 = PHOTO24.PCX\n"
                                  "; the welcome\n"
                                  "WELCOME = PHOTO.PNG, GONE.PCX,\n"
                                  "          NOTE.GIF SHORT.BIN\n"
                                  "CREDITS = PHOTO24.PCX GOOD.BIN\n");
    dir.write("GOOD.BIN", screen_bytes(4000));
    dir.write("SHORT.BIN", screen_bytes(2000));
    dir.write("NOTE.GIF", "not a picture\n");
    dir.write("PHOTO24.PCX", fixture("photo24.pcx"));
    dir.write("PHOTO.PNG", fixture("photo.png"));
    const RunResult r = check_scripted(dir);
    const std::string no_mode = "refused: needs the SVGA mode 1024 x 768 in true colour, and the SVGA modes are off";
    EXPECT_EQ(r.out, kBanner +
                         "File not found: 'GONE.PCX'\r\n"
                         "QUIZBELL Detected (1) Errors\r\n"
                         "\r\n"
                         "Media files: 8 listed, 6 will not show as intended:\r\n"
                         "  line 5, PLAYER 2: PHOTO24.PCX: " +
                         no_mode +
                         "\r\n"
                         "  line 7, WELCOME: PHOTO.PNG: " +
                         no_mode +
                         "\r\n"
                         "  line 7, WELCOME: GONE.PCX: cannot be read: No such file or directory\r\n"
                         "  line 8, WELCOME: NOTE.GIF: damaged: not a GIF file, or no picture in it\r\n"
                         "  line 8, WELCOME: SHORT.BIN: a text screen of 2000 bytes, shorter than a whole "
                         "screen (4000): the cells past its end show what the screen before left there\r\n"
                         "  line 9, CREDITS: PHOTO24.PCX: " +
                         no_mode + "\r\n" + kScriptedEquipment + kWillNotRun);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.log.find(" mode "), r.log.rfind(" mode ")) << r.log;
    EXPECT_TRUE(r.log.ends_with(" exit 1\n")) << r.log;
}

struct FileCase {
    const char* name;
    std::string settings;   // lines of QUIZBELL.INI before the list
    std::string file_name;  // as listed, and as written into the folder
    std::string bytes;      // the file
    std::string problem;    // empty: shows as intended
    std::string warning{};  // what may surprise in a file that shows as intended
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class OneFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(OneFile, IsJudgedAsTheShowWouldTakeIt) {
    const FileCase& c = GetParam();
    TempDir dir;
    dir.write("QUIZBELL.INI", kNoDevices + c.settings + "PLAYER 1 = " + c.file_name + "\n");
    dir.write(c.file_name, c.bytes);
    const RunResult r = check_scripted(dir);
    const int line_number = c.settings.empty() ? 3 : 4;
    if (c.problem.empty()) {
        const std::string surprise = c.warning.empty()
                                         ? std::string()
                                         : "Media files that may surprise: 1\r\n  line " + std::to_string(line_number) +
                                               ", PLAYER 1: " + c.file_name + ": " + c.warning + "\r\n";
        EXPECT_EQ(r.out, kBanner + "\r\nMedia files: 1 listed, each shows as intended\r\n" + surprise +
                             kScriptedEquipment + kRuns);
        EXPECT_EQ(r.status, 0);
    } else {
        EXPECT_EQ(r.out, kBanner + "\r\nMedia files: 1 listed, 1 will not show as intended:\r\n  line " +
                             std::to_string(line_number) + ", PLAYER 1: " + c.file_name + ": " + c.problem + "\r\n" +
                             kScriptedEquipment + kWillNotRun);
        EXPECT_EQ(r.status, 1);
    }
}

const std::string kShortScreen = ", shorter than a whole screen (";
const std::string kLeftOver = "): the cells past its end show what the screen before left there";

INSTANTIATE_TEST_SUITE_P(
    QuizCheck, OneFile,
    ::testing::Values(
        FileCase{"WholeTextScreen", "", "A.BIN", screen_bytes(4000), ""},
        FileCase{"TextScreenWithBytesToSpare", "", "A.BIN", screen_bytes(4008), ""},
        FileCase{"TextScreenOneByteShort", "", "A.BIN", screen_bytes(3999),
                 "a text screen of 3999 bytes" + kShortScreen + "4000" + kLeftOver},
        FileCase{"WholeSavedScreen", "", "A.BSV", screen_bytes(4007), ""},
        FileCase{"SavedScreenWithoutItsLastByte", "", "A.BSV", screen_bytes(4006),
                 "a saved text screen of 4006 bytes" + kShortScreen + "4007" + kLeftOver},
        FileCase{"SavedScreenNamedBin", "", "A.BSV.BIN", screen_bytes(4000),
                 "a saved text screen of 4000 bytes" + kShortScreen + "4007" + kLeftOver},
        FileCase{"EmptyTextFile", "", "A.ANS", "", ""}, FileCase{"SvgaPicture", "", "BIG.PCX", fixture("svga.pcx"), ""},
        FileCase{"SvgaPictureWithSvgaOff", "SVGA = NO\n", "BIG.PCX", fixture("svga.pcx"),
                 "refused: needs the SVGA mode 640 x 480, and the SVGA modes are off"},
        FileCase{"TrueColourPcx", "", "PHOTO.PCX", fixture("photo24.pcx"), ""},
        // A photo this small is enlarged by a whole factor, into blocks.
        FileCase{"Png", "", "PHOTO.PNG", fixture("photo.png"), "",
                 "a picture of 32 x 24, enlarged 32 times to 1024 x 768: it will look blocky; a larger "
                 "picture looks smoother"},
        FileCase{"PngCutShort", "", "PHOTO.PNG", fixture("photo.png").substr(0, 2000),
                 "damaged: a PNG the decoder cannot read (the file ends inside a chunk)"},
        FileCase{"GifLargerThanItsScreen", "", "WIDE.GIF", fixture("wide.gif"),
                 "a picture of 800 x 600, shown scaled down to 640 x 480 in the 640 x 480 mode"},
        FileCase{"TextNamedGif", "", "NOTE.GIF", "just words\n", "damaged: not a GIF file, or no picture in it"},
        FileCase{"TextNamedPcx", "", "NOTE.PCX", "just words\n", "damaged: not a PCX file"},
        FileCase{"UnknownType", "", "NOTES.TXT", "words\n",
                 "a type QuizBell does not show (it shows .PCX .GIF .PNG .JPG .JPEG .BMP .WEBP .HEIC .HEIF "
                 ".AVIF .BIN .BSV .ANS .ASC): shows nothing"}),
    [](const ::testing::TestParamInfo<FileCase>& p) { return p.param.name; });

// With --wide the photos are judged against the wide mode of the show's display (the scripted
// one's 1920 x 1080): the same 32 x 24 photo is enlarged 45 times there, and says so.
TEST(QuizCheck, WideJudgesPhotosAgainstTheWideMode) {
    TempDir dir;
    dir.write("QUIZBELL.INI", kNoDevices + "PLAYER 1 = PHOTO.PNG\n");
    dir.write("PHOTO.PNG", fixture("photo.png"));
    dir.write("test.script", "");
    const RunResult r = qbtest::run_in(
        dir.path(), qbtest::executable("QB_SCRIPTED"),
        {"--check", "--wide", (dir.path() / "test.script").string(), (dir.path() / "test.log").string()});
    EXPECT_EQ(r.out, kBanner +
                         "\r\nMedia files: 1 listed, each shows as intended\r\n"
                         "Media files that may surprise: 1\r\n"
                         "  line 3, PLAYER 1: PHOTO.PNG: a picture of 32 x 24, enlarged 45 times to 1440 x 1080: "
                         "it will look blocky; a larger picture looks smoother\r\n" +
                         kScriptedEquipment + kRuns);
    EXPECT_EQ(r.status, 0);
}

// The demo quiz as it ships (its phone photo stored sideways included): every file shows as
// intended, and the check ends with status 0.
TEST(QuizCheck, DemoQuizRunsAsWritten) {
    const std::filesystem::path demo = std::filesystem::path(QB_FIXTURES_DIR) / ".." / ".." / "examples" / "demo";
    TempDir dir;
    dir.write("test.script", "");
    const RunResult r =
        qbtest::run_in(demo, qbtest::executable("QB_SCRIPTED"),
                       {"--check", (dir.path() / "test.script").string(), (dir.path() / "test.log").string()});
    EXPECT_EQ(r.out, kBanner + "\r\nMedia files: 20 listed, each shows as intended\r\n" + kScriptedEquipment + kRuns);
    EXPECT_EQ(r.status, 0);
}

// A start-up that would refuse makes the check fail even when every file is fine; the check still
// goes on to the files and the machine.
TEST(QuizCheck, RefusedStartUpFailsTheCheck) {
    TempDir dir;
    dir.write("QUIZBELL.INI", "PLAYER 1 = A.BIN\n");
    dir.write("A.BIN", screen_bytes(4000));
    const RunResult r = check_scripted(dir, "port absent\n");
    EXPECT_EQ(r.out, kBanner +
                         "No game port detected.  Use CHECKPORT = NO to override.\r\n"
                         "\r\nMedia files: 1 listed, each shows as intended\r\n"
                         "Buzzers: none seen (the script says port absent)\r\n"
                         "Sound: the log's tone lines\r\n"
                         "Keyboard LEDs: can be set (the log's leds lines)\r\n"
                         "Font: found\r\n" +
                         kWillNotRun);
    EXPECT_EQ(r.status, 1);
}

// A word no keyword abbreviates is said by start-up as always; the check adds its line and the
// keyword it is nearest to, without changing the verdict.
TEST(QuizCheck, UnknownWordsAreNamedWithTheNearestKeyword) {
    TempDir dir;
    dir.write("QUIZBELL.INI",
              "CHECKPORT = NO\nMOUSE = NO\nTIEBRAKER = SLOWEST\nPLAYR 2 = A.BIN\n"
              "PLAYER 1 = A.BIN\nXYZZY\n");
    dir.write("A.BIN", screen_bytes(4000));
    const RunResult r = check_scripted(dir);
    EXPECT_EQ(r.out, kBanner +
                         "Unexpected Identifier -- Ignoring\r\nQUIZBELL.INI  line 3, col 1\r\n\r\n"
                         "Unexpected Identifier -- Ignoring\r\nQUIZBELL.INI  line 4, col 1\r\n\r\n"
                         "Unexpected Identifier -- Ignoring\r\nQUIZBELL.INI  line 6, col 1\r\n\r\n"
                         "QUIZBELL Detected (3) Errors\r\n"
                         "\r\nWords QUIZBELL.INI does not know: 3\r\n"
                         "  line 3, TIEBRAKER: did you mean TIEBREAKER?\r\n"
                         "  line 4, PLAYR: did you mean PLAYERS?\r\n"
                         "  line 6, XYZZY: no keyword is near it\r\n"
                         "Media files: 1 listed, each shows as intended\r\n" +
                         kScriptedEquipment + kWillNotRun);
    EXPECT_EQ(r.status, 1);
}

// Names a list cannot hold (a space, accents, a name typed in UTF-8) are said by start-up as files
// not found; the check finds the file in the folder and says how to rename it. A contestant's name
// with letters the screen's code page lacks is named with what shows instead. Neither changes the
// verdict: start-up's own does.
TEST(QuizCheck, NamesAListCannotHoldAndLettersTheScreenLacks) {
    TempDir dir;
    dir.write("QUIZBELL.INI", kNoDevices +
                                  "PLAYER 1 = GOOD.BIN\n"
                                  "PLAYER 2 = MY PHOTO.BIN\n"
                                  "WELCOME = CAFE.BIN, GONE.BIN\n"
                                  "CREDITS = CR\xC3\x88ME.BIN\n"
                                  "NAME 1 = \"\xC5\x81ukasz W\xC3\xB3jcik\"\n"
                                  "NAME 2 = \"Zo\xC3\xAB\"\n");
    for (const char* name : {"GOOD.BIN", "My Photo.bin", "Caf\xC3\xA9.bin", "Cr\xC3\xA8me.bin"})
        dir.write(name, screen_bytes(4000));
    const RunResult r = check_scripted(dir);
    const std::string said =
        "Names QUIZBELL.INI cannot hold: 3\r\n"
        "  line 4, PLAYER 2: MY: the folder holds 'My Photo.bin', a name a list cannot hold (a "
        "space): rename it MY_PHOTO.BIN and list it so\r\n"
        "  line 5, WELCOME: CAFE.BIN: the folder holds 'Caf\xC3\xA9.bin', a name a list cannot "
        "hold (accents): rename it CAFE.BIN and list it so\r\n"
        "  line 6, CREDITS: CR: the folder holds 'Cr\xC3\xA8me.bin', a name a list cannot hold "
        "(accents): rename it CREME.BIN and list it so\r\n"
        "Names with letters the screen lacks: 1\r\n"
        "  line 7, NAME 1: \"\xC5\x81ukasz W\xC3\xB3jcik\": the screen's code page lacks "
        "\xC5\x81: it shows as \"?ukasz W\xC3\xB3jcik\"\r\n"
        "Media files: 6 listed, 5 will not show as intended:\r\n";
    EXPECT_NE(r.out.find("QUIZBELL Detected ("), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\r\n\r\n" + said), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 1);
}

// Without a display the mouse cannot be looked for: start-up's test of it waits for the show, and
// the check says so rather than that the quiz will not run.
TEST(QuizCheck, RealProgramWithoutADisplayLeavesTheMouseToTheShow) {
    TempDir dir;
    dir.write("QUIZBELL.INI", "CHECKPORT = NO\nMOUSE = YES\nPLAYER 1 = A.BIN\n");
    dir.write("A.BIN", screen_bytes(4000));
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display != nullptr ? display : "";
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    const RunResult r = qbtest::run_in(dir.path(), qbtest::executable("QB_SDL"), {"--check"});
    if (display != nullptr) ::setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_EQ(r.out.find("No mouse detected"), std::string::npos) << r.out;
    // A machine whose kernel lists a mouse has found it already.
    std::ifstream devices("/proc/bus/input/devices");
    std::ostringstream all;
    all << devices.rdbuf();
    if (all.str().find("Handlers=mouse") == std::string::npos) {
        EXPECT_TRUE(
            r.out.ends_with("Mouse: checked when the show starts (there is no display to look at now)\r\n" + kRuns))
            << r.out;
    }
    EXPECT_EQ(r.status, 0);
}

// The real program: the quiz folder given on the command line, relative media names found in it,
// and no window opened (there is no display to open one on).
TEST(QuizCheck, RealProgramChecksTheNamedFolderWithoutAWindow) {
    TempDir dir;
    dir.write("quiz/QUIZBELL.INI", kNoDevices + "PLAYER 1 = SCREENS\\A.BIN\n");
    dir.write("quiz/screens/a.bin", screen_bytes(4000));
    const RunResult r = qbtest::run_in(dir.path(), qbtest::executable("QB_SDL"), {"--check", "quiz"});
    EXPECT_TRUE(r.out.starts_with(kBanner + "\r\nMedia files: 1 listed, each shows as intended\r\nBuzzers: ")) << r.out;
    EXPECT_TRUE(r.out.ends_with(kRuns)) << r.out;
    EXPECT_EQ(r.status, 0);
}

// The real program lists the buzzer devices it will read and how: a FIFO device in the input
// folder is read with the time stamps its reports carry, and it counts for CHECKPORT = YES.
TEST(QuizCheck, RealProgramListsTheBuzzersWithHowTheyAreRead) {
    TempDir dir;
    dir.write("QUIZBELL.INI", "MOUSE = NO\nPLAYER 1 = A.BIN\n");
    dir.write("A.BIN", screen_bytes(4000));
    std::filesystem::create_directory(dir.path() / "input");
    const std::string fifo = (dir.path() / "input" / "event0").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::setenv("QUIZBELL_INPUT_DIR", (dir.path() / "input").c_str(), 1);
    const RunResult r = qbtest::run_in(dir.path(), qbtest::executable("QB_SDL"), {"--check"});
    ::unsetenv("QUIZBELL_INPUT_DIR");
    EXPECT_NE(r.out.find("\r\nBuzzers: 1 seen\r\n  FIFO event0 (" + fifo + "): read with time stamps\r\nSound: "),
              std::string::npos)
        << r.out;
    EXPECT_TRUE(r.out.ends_with(kRuns)) << r.out;
    EXPECT_EQ(r.status, 0);
}

}  // namespace
