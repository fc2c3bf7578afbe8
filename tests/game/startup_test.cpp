// Start-up's refusals, run as the real program in a directory of its own.
#include <gtest/gtest.h>

#include "support/program_run.h"
#include "support/text_rows.h"

namespace {

using qbtest::RunResult;
using qbtest::TempDir;

const std::string kBannerEnd = "\r\n\r\n";

// What the program printed after its banner.
using qbtest::after_banner;

RunResult run_sdl(const TempDir& dir) { return qbtest::run_in(dir.path(), qbtest::executable("QB_SDL")); }

TEST(Banner, NamesTheProductThenTheVersionThenAnEmptyLine) {
    TempDir dir;
    const RunResult r = run_sdl(dir);
    const std::size_t first_end = r.out.find("\r\n");
    ASSERT_NE(first_end, std::string::npos);
    EXPECT_NE(r.out.substr(0, first_end).find("QuizBell"), std::string::npos);
    EXPECT_EQ(r.out.substr(first_end + 2, 4), "v1.1");
    EXPECT_NE(r.out.find(kBannerEnd), std::string::npos);
}

TEST(Refusal, RealProgramPrintsTheReaderMessagesBeforeItsDeviceTests) {
    TempDir dir;
    const RunResult r = run_sdl(dir);
    EXPECT_TRUE(after_banner(r.out).starts_with("Error reading QUIZBELL.INI:  File or path not found.\r\n\r\n"))
        << r.out;
    EXPECT_EQ(r.status, 1);
}

struct RefusalCase {
    const char* name;
    const char* script_header;
    const char* config;
    const char* expected;
    const char* config_name = "QUIZBELL.INI";  // nullptr: no configuration file
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// Run on the scripted frontend, which has a game port and a mouse unless its script's header
// takes them away.
class RefusalOrder : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalOrder, TestsPortThenMouseThenErrorsThenPlayers) {
    const RefusalCase& c = GetParam();
    TempDir dir;
    if (c.config_name != nullptr) dir.write(c.config_name, c.config);
    dir.write("A.PCX", "x");
    const RunResult r = qbtest::run_script(dir, c.script_header);
    EXPECT_EQ(after_banner(r.out), c.expected);
    // A refused start ends through the exit routines with status 1, before any display.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.log.ends_with(" exit 1\n")) << r.log;
    EXPECT_EQ(r.log.find(" mode "), r.log.rfind(" mode ")) << "only start-up's own text mode: " << r.log;
}

INSTANTIATE_TEST_SUITE_P(
    Startup, RefusalOrder,
    ::testing::Values(RefusalCase{"MissingConfigurationCountsOneError", "", "",
                                  "Error reading QUIZBELL.INI:  File or path not found.\r\n\r\n"
                                  "QUIZBELL Detected (1) Errors\r\n",
                                  nullptr},
                      RefusalCase{"EmptyConfigurationWarnsAndFindsNoPlayers", "", "",
                                  "Warning, File QUIZBELL.INI is empty\r\n"
                                  "No players were found.  Use  PLAYER n = filelist  to define players.\r\n\r\n"},
                      RefusalCase{"ConfigurationFoundWhateverTheCaseOfItsName", "", "; nothing but a comment\n",
                                  "No players were found.  Use  PLAYER n = filelist  to define players.\r\n\r\n",
                                  "quizbell.ini"},
                      RefusalCase{"PortMissing", "port absent\n", "PLAYER 1 = A.PCX\n",
                                  "No game port detected.  Use CHECKPORT = NO to override.\r\n"},
                      RefusalCase{"PortMissingBeatsErrors", "port absent\nmouse absent\n", "PLAYER 1 = NOPE.PCX\n",
                                  "File not found: 'NOPE.PCX'\r\n"
                                  "No game port detected.  Use CHECKPORT = NO to override.\r\n"},
                      RefusalCase{"PortNotChecked", "port absent\nmouse absent\n", "CHECKPORT = NO\n",
                                  "No mouse detected.  Use MOUSE = NO to use keyboard exclusively.\r\n"},
                      RefusalCase{"MouseNotChecked", "mouse absent\n", "MOUSE = NO\nPLAYER 1 = B.PCX\n",
                                  "File not found: 'B.PCX'\r\nQUIZBELL Detected (1) Errors\r\n"},
                      RefusalCase{"NoPlayerList", "", "PLAYER 2 =\n",
                                  "No players were found.  Use  PLAYER n = filelist  to define players.\r\n\r\n"}),
    [](const ::testing::TestParamInfo<RefusalCase>& p) { return p.param.name; });

}  // namespace
