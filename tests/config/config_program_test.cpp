// The configuration reader inside the real program: what a start prints after its banner for
// whole QUIZBELL.INI files, run in a directory of its own.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/program_run.h"
#include "support/text_rows.h"

namespace {

using qbtest::after_banner;
using qbtest::RunResult;
using qbtest::TempDir;

// Keeps the port and mouse refusals, which come before the error count, out of the way.
const std::string kNoDevices = "CHECKPORT = NO\nMOUSE = NO\n";

std::string at(const std::string& message, int line, int col) {
    return message + "\r\nQUIZBELL.INI  line " + std::to_string(line) + ", col " + std::to_string(col) + "\r\n\r\n";
}

std::string detected(int errors) { return "QUIZBELL Detected (" + std::to_string(errors) + ") Errors\r\n"; }

struct ProgramCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // written before the run
    std::string expected;                                    // printed after the banner
};
void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name; }

class ConfigProgram : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(ConfigProgram, PrintsExactly) {
    const ProgramCase& c = GetParam();
    TempDir dir;
    for (const auto& [name, bytes] : c.files) dir.write(name, bytes);
    // The scripted frontend has a game port and a mouse, so files that do not switch the tests
    // off reach the error count just as on a machine with buzzers.
    const RunResult r = qbtest::run_script(dir, "");
    EXPECT_EQ(after_banner(r.out), c.expected);
    EXPECT_NE(r.status, -1);
}

const std::string kEveryDirectiveError = kNoDevices +
                                         "TIEBREAKER = NO\n"
                                         "CHECKPORT = MAYBE\n"
                                         "SCOREBOARD = MAYBE\n"
                                         "LEARN = MAYBE\n"
                                         "LEDS = MAYBE\n"
                                         "GAME = MAYBE\n"
                                         "MOUSE = MAYBE\n"
                                         "SVGA = MAYBE\n"
                                         "42\n"
                                         "QUICKEST\n"
                                         "YES\n"
                                         ": x\n"
                                         ", x\n"
                                         "\"quoted\"\n"
                                         "ALWAYS\n"
                                         "PLAYER = 1\n"
                                         "PLAYER 5 = A.PCX\n"
                                         "NAME \"x\"\n"
                                         "NAME 0 \"x\"\n"
                                         "NAME 2 Bob\n"
                                         "WELCOME = MISSING.PCX\n"
                                         "CREDITS = =\n";

const std::string kEveryDirectiveMessage =
    at("TIEBREAKER expected: RANDOM, QUICKEST, or SLOWEST", 3, 14) + at("CHECKPORT expected: YES or NO", 4, 13) +
    at("SCOREBOARD expected: YES, NO, or ALWAYS", 5, 14) + at("LEARN expected: YES or NO", 6, 9) +
    at("LEDS expected: YES or NO", 7, 8) + at("GAME expected: UNLOCKED, LOCKED, HANDSOFF", 8, 8) +
    at("MOUSE expected: YES or NO", 9, 9) + at("SVGA expected: YES or NO", 10, 8) +
    at("Unexpected Identifier -- Ignoring", 11, 1) + at("TIEBREAKER = expected before directive", 12, 1) +
    at("CHECKPORT = expected before directive", 13, 1) + at("Unexpected assignment -- Ignoring", 14, 1) +
    at("Unexpected list separator -- Ignoring", 15, 1) + at("Quoted text with no operation", 16, 3) +
    at("Internal Lexical Error", 17, 1) + at("PLAYER Expected an integer 1 to 4 = filelist", 18, 8) +
    at("PLAYER number out of range; expected 1 to 4", 19, 8) + at("NAME Expected an integer 1 to 4 = \"name\"", 20, 8) +
    at("NAME number out of range; expected 1 to 4", 21, 6) + at("NAME 2 Expected a name in quotes.", 22, 8) +
    "File not found: 'MISSING.PCX'\r\n" + at("CREDITS expected a valid filelist", 24, 11) +
    at("Unexpected assignment -- Ignoring", 24, 11) + detected(23);

// Bytes of every value, NUL and line ends included, in an order no one would write.
std::string garbage() {
    std::string bytes;
    std::uint32_t state = 12345;
    for (int i = 0; i < 4000; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += static_cast<char>((state >> 16) & 0xFFu);
    }
    return bytes;
}

const std::string k300(300, 'Z');

INSTANTIATE_TEST_SUITE_P(
    Config, ConfigProgram,
    ::testing::Values(
        ProgramCase{"MissingFile", {}, "Error reading QUIZBELL.INI:  File or path not found.\r\n\r\n" + detected(1)},
        ProgramCase{"EmptyFile",
                    {{"QUIZBELL.INI", ""}},
                    "Warning, File QUIZBELL.INI is empty\r\n"
                    "No players were found.  Use  PLAYER n = filelist  to define players.\r\n\r\n"},
        ProgramCase{"EveryDirectiveMessage", {{"QUIZBELL.INI", kEveryDirectiveError}}, kEveryDirectiveMessage},
        // One deliberate error at the end: any file not found would add its own message and count.
        ProgramCase{"ListAcrossLinesCommentsAndEmptyLines",
                    {{"QUIZBELL.INI", kNoDevices + "PLAYER 1 = ONE.PCX, ; the first\n\n# between\n\n"
                                                   "   TWO.GIF,\n   THREE.BIN\nx\n"},
                     {"one.pcx", "1"},
                     {"Two.gif", "2"},
                     {"THREE.BIN", "3"}},
                    at("Unexpected Identifier -- Ignoring", 9, 1) + detected(1)},
        ProgramCase{
            "BackslashPathIntoASubfolder",
            {{"QUIZBELL.INI", kNoDevices + "PLAYER 1 = PICS\\A.PCX\nWELCOME = pics\\a.pcx\nx\n"}, {"pics/a.pcx", "a"}},
            at("Unexpected Identifier -- Ignoring", 5, 1) + detected(1)},
        ProgramCase{"MissingFilesAreNamedUpperCased",
                    {{"QUIZBELL.INI", kNoDevices + "PLAYER 1 = pics\\none.pcx other.gif\n"}, {"pics/a.pcx", "a"}},
                    "File not found: 'PICS\\NONE.PCX'\r\nFile not found: 'OTHER.GIF'\r\n" + detected(2)},
        ProgramCase{"NoFinalLineEnd",
                    {{"QUIZBELL.INI", kNoDevices + "PLAYER 1 = A.PCX"}},
                    "File not found: 'A.PCX'\r\n" + detected(1)},
        ProgramCase{"NoFinalLineEndAfterAValue",
                    {{"QUIZBELL.INI", kNoDevices + "SVGA = MAYBE"}},
                    at("SVGA expected: YES or NO", 3, 8) + detected(1)},
        ProgramCase{"CrLfLineEnds",
                    {{"QUIZBELL.INI", "CHECKPORT = NO\r\nMOUSE = NO\r\nLEDS = 1\r\n"}},
                    at("LEDS expected: YES or NO", 3, 8) + detected(1)},
        // The cut-off quotation takes its whole CR LF with it, so the next line is passed over.
        ProgramCase{"CrLfCutOffQuotationPassesOverTheNextLine",
                    {{"QUIZBELL.INI", "CHECKPORT = NO\r\nMOUSE = NO\r\nNAME 1 = \"Ann\r\nx\r\nz\r\n"}},
                    at("NAME 1 Expected a name in quotes.", 3, 15) + at("Unexpected Identifier -- Ignoring", 5, 1) +
                        detected(2)},
        // Old DOS editors end a file with Ctrl-Z; the directives before it all count.
        ProgramCase{"CtrlZAtTheEndOfAnOldFile",
                    {{"QUIZBELL.INI", kNoDevices + "LEDS = MAYBE\r\n\x1A"}},
                    at("LEDS expected: YES or NO", 3, 8) + detected(1)},
        ProgramCase{"CrLfLineOf254Characters",
                    {{"QUIZBELL.INI", kNoDevices + ";" + std::string(253, '-') + "\r\nx\r\n"}},
                    at("Unexpected Identifier -- Ignoring", 4, 1) + detected(1)},
        // The number runs over a 255-byte piece; its column is counted in the piece it ends in.
        ProgramCase{"PlayerNumberOf300Digits",
                    {{"QUIZBELL.INI", kNoDevices + "PLAYER " + std::string(300, '7') + " = A.PCX\n"}},
                    at("PLAYER number out of range; expected 1 to 4", 4, -202) + detected(1)},
        // The word runs over a 255-byte piece; its column is counted in the piece it ends in.
        ProgramCase{"OverlongWord",
                    {{"QUIZBELL.INI", kNoDevices + k300 + "\nx\n"}},
                    at("Unexpected Identifier -- Ignoring", 4, -209) + at("Unexpected Identifier -- Ignoring", 5, 1) +
                        detected(2)},
        ProgramCase{"OverlongFileNameKeeps255Characters",
                    {{"QUIZBELL.INI", kNoDevices + "WELCOME = " + k300 + "\n"}},
                    "File not found: '" + std::string(255, 'Z') + "'\r\n" + detected(1)},
        ProgramCase{"OverlongQuotationIsCutToAName",
                    {{"QUIZBELL.INI", kNoDevices + "NAME 1 \"" + k300 + "\"\nx\n"}},
                    at("Unexpected Identifier -- Ignoring", 5, 1) + detected(1)}),
    [](const ::testing::TestParamInfo<ProgramCase>& p) { return p.param.name; });

TEST(ConfigProgramGarbage, BinaryFileIsReportedWithoutHarm) {
    TempDir dir;
    dir.write("QUIZBELL.INI", kNoDevices + garbage());
    const RunResult r = qbtest::run_in(dir.path(), qbtest::executable("QB_SDL"));
    const std::string out = after_banner(r.out);
    EXPECT_NE(r.status, -1);
    EXPECT_NE(out.find("Internal Lexical Error\r\nQUIZBELL.INI  line "), std::string::npos);
    const std::string end = " Errors\r\n";
    ASSERT_GE(out.size(), end.size());
    EXPECT_EQ(out.substr(out.size() - end.size()), end);
    EXPECT_EQ(out.find("push_back"), std::string::npos);
}

}  // namespace
