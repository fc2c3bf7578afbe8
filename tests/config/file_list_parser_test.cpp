// The file-list parser: separators, lists carried over lines, missing files, the two errors of a
// broken list, and which list each media directive fills.
#include <string>
#include <vector>

#include "config/directive_parser.h"
#include "config/file_list_parser.h"
#include "config/lexer.h"
#include "config/line_reader.h"
#include "config/listed_files.h"
#include "config_dir.h"
#include "media/media_list.h"
#include "support/case_name.h"

namespace {

using configtest::ConfigDirTest;
using configtest::printed_by;

std::vector<std::string> paths(const MediaList& list) {
    std::vector<std::string> result;
    result.reserve(static_cast<std::size_t>(list.count()));
    for (int i = 0; i < list.count(); ++i) result.push_back(list.entry(i).path());
    return result;
}

std::string at(const char* message, int line, int col) {
    return std::string(message) + "\r\nQUIZBELL.INI  line " + std::to_string(line) + ", col " + std::to_string(col) +
           "\r\n\r\n";
}

class FileListTest : public ConfigDirTest {
protected:
    void SetUp() override {
        // The three files must exist before a load, because a name without a file counts as an
        // error. YES lets a case use a keyword as a file name that is found.
        ConfigDirTest::SetUp();
        write("A.PCX", "a");
        write("B.PCX", "b");
        write("YES", "y");
    }
    std::string load(const std::string& text) const {
        write_ini(text);
        return printed_by([] { load_config("QUIZBELL.INI"); });
    }
};

struct ListCase {
    const char* name;
    std::string config;
    std::vector<std::string> welcome;
    std::string expected;  // everything printed
    int errors;
};
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class WelcomeList : public FileListTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(WelcomeList, FillsTheListAndReports) {
    const ListCase& c = GetParam();
    EXPECT_EQ(load(c.config), c.expected);
    EXPECT_EQ(paths(WelcomeMedia), c.welcome);
    EXPECT_EQ(ErrorCount, c.errors);
    // Reading a list switches the lexer to file names. If the mode stayed on afterwards, the next
    // directive's keyword would be read as a name.
    EXPECT_EQ(FileNameMode, 0);
}

const std::vector<std::string> kAB = {"A.PCX", "B.PCX"};

INSTANTIATE_TEST_SUITE_P(
    FileList, WelcomeList,
    ::testing::Values(
        ListCase{"BlankSeparated", "WELCOME = A.PCX B.PCX\n", kAB, "", 0},
        ListCase{"CommaSeparated", "WELCOME = A.PCX, B.PCX\n", kAB, "", 0},
        ListCase{"ColonAndNoBlanks", "WELCOME:A.PCX,B.PCX\n", kAB, "", 0},
        ListCase{"NoAssignment", "welcome a.pcx b.pcx\n", kAB, "", 0},
        ListCase{"CommaCarriesToTheNextLine", "WELCOME = A.PCX,\nB.PCX\n", kAB, "", 0},
        ListCase{"CommaCarriesPastEmptyAndCommentLines", "WELCOME = A.PCX, ; more\n\n# x\n\n   B.PCX\n", kAB, "", 0},
        ListCase{"LineEndWithoutCommaEndsTheList",
                 "WELCOME = A.PCX\nB.PCX\n",
                 {"A.PCX"},
                 at("Unexpected Identifier -- Ignoring", 2, 1),
                 1},
        ListCase{"DoubleComma",
                 "WELCOME = A.PCX,, B.PCX\n",
                 {"A.PCX"},
                 at("WELCOME expected a valid filelist", 1, 17) + at("Unexpected list separator -- Ignoring", 1, 17),
                 2},
        ListCase{"AssignmentInTheList",
                 "WELCOME = A.PCX = B.PCX\n",
                 {"A.PCX"},
                 at("WELCOME expected a valid filelist", 1, 17) + at("Unexpected assignment -- Ignoring", 1, 17),
                 2},
        ListCase{"QuotedName",
                 "WELCOME = \"A.PCX\"\n",
                 {},
                 at("WELCOME expected a valid filelist", 1, 13) + at("Quoted text with no operation", 1, 13),
                 2},
        ListCase{"BadTokenAfterAComma",
                 "WELCOME = A.PCX, ?\n",
                 {"A.PCX"},
                 at("WELCOME expected a valid filelist", 1, 18) + at("Internal Lexical Error", 1, 18),
                 2},
        ListCase{"MissingFile", "WELCOME = MISSING.PCX b.pcx\n", {"B.PCX"}, "File not found: 'MISSING.PCX'\r\n", 1},
        ListCase{"NothingAfterTheKeyword", "WELCOME\nWELCOME =\n", {}, "", 0},
        ListCase{"EndOfFileEndsTheList", "WELCOME = A.PCX B.PCX", kAB, "", 0},
        ListCase{"EndOfFileAfterAComma", "WELCOME = A.PCX,\n\n", {"A.PCX"}, "", 0},
        ListCase{"KeywordIsAFileName", "WELCOME = YES NO\n", {"YES"}, "File not found: 'NO'\r\n", 1},
        ListCase{"SameFileTwice", "WELCOME = A.PCX A.PCX\n", {"A.PCX", "A.PCX"}, "", 0},
        ListCase{"NextDirectiveOnTheSameLineIsAName",
                 "WELCOME = A.PCX MOUSE\n",
                 {"A.PCX"},
                 "File not found: 'MOUSE'\r\n",
                 1},
        ListCase{"LaterListAppends", "WELCOME = A.PCX\nW B.PCX\n", kAB, "", 0}),
    [](const ::testing::TestParamInfo<ListCase>& p) { return p.param.name; });

TEST_F(FileListTest, BadTokenNamesThePlayerList) {
    EXPECT_EQ(load("PLAYER 2 = X?\n"), "File not found: 'X'\r\n" + at("PLAYER 2 expected a valid filelist", 1, 13) +
                                           at("Internal Lexical Error", 1, 13));
    EXPECT_EQ(ErrorCount, 3);
}

TEST_F(FileListTest, NamesOnDiskAreFoundWhateverTheirCase) {
    write("pics/lower.pcx", "p");
    write("Mixed.Gif", "m");
    EXPECT_EQ(load("PLAYER 1 = PICS\\LOWER.PCX, pics/lower.pcx mixed.gif\n"), "");
    EXPECT_EQ(paths(player_media(1)), (std::vector<std::string>{"PICS\\LOWER.PCX", "PICS/LOWER.PCX", "MIXED.GIF"}));
}

// The quiz check's record: every name with the list and the line that named it, found or not,
// lines counted past comments and continued lists; each load starts a fresh record.
TEST_F(FileListTest, EveryNameIsNotedWithItsListAndLine) {
    const auto noted = [] {
        std::vector<std::string> out;
        out.reserve(ListedFiles.size());
        for (const ListedFile& f : ListedFiles)
            out.push_back(f.directive + " " + std::to_string(f.line) + " " + f.name + (f.found ? "" : " missing"));
        return out;
    };
    load("WELCOME = NONE.PCX\n");
    load("; comment\nWELCOME = A.PCX, NONE.PCX,\n\n; more\n  b.pcx\nPLAYER 3 = A.PCX\nNO = B.PCX");
    EXPECT_EQ(noted(), (std::vector<std::string>{"WELCOME 2 A.PCX", "WELCOME 2 NONE.PCX missing", "WELCOME 5 B.PCX",
                                                 "PLAYER 3 6 A.PCX", "NOANSWER 7 B.PCX"}));
}

TEST_F(FileListTest, DriveLetterNamesTheRoot) {
    write("art/hello.pcx", "h");
    // The path is rewritten with a drive letter and backslashes and must still lead to the file.
    // The test directory's path must hold no blank, which would split it into two names.
    std::string dos = "c:" + (dir_.path() / "art" / "hello.pcx").string();
    for (char& c : dos)
        if (c == '/') c = '\\';
    std::string upper = dos;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    EXPECT_EQ(load("welcome = " + dos + "\n"), "");
    EXPECT_EQ(paths(WelcomeMedia), (std::vector<std::string>{upper}));
}

struct FillCase {
    const char* keyword;
    MediaList* list;
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.keyword; }

class ListDirective : public FileListTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ListDirective, FillsItsOwnList) {
    const FillCase& c = GetParam();
    EXPECT_EQ(load(std::string(c.keyword) + " = A.PCX\n"), "");
    EXPECT_EQ(paths(*c.list), (std::vector<std::string>{"A.PCX"}));
    std::ptrdiff_t filled = 0;
    for (MediaList& list : PlayerMedia) filled += list.count();
    for (MediaList* list :
         {&AllWrongMedia, &LockedMedia, &UnlockedMedia, &HandsOffMedia, &NoAnswerMedia, &CorrectlyMedia,
          &IncorrectlyMedia, &UnansweredMedia, &WelcomeMedia, &AdvertisementsMedia, &CreditsMedia})
        filled += list->count();
    EXPECT_EQ(filled, 1);
}

// Player n is element n - 1 of PlayerMedia, and NO fills the same list as NOANSWER. The keywords
// go through case_name because a test name may not hold a blank, as PLAYER 1 does.
INSTANTIATE_TEST_SUITE_P(
    FileList, ListDirective,
    ::testing::Values(FillCase{"ADVERTISEMENTS", &AdvertisementsMedia}, FillCase{"WELCOME", &WelcomeMedia},
                      FillCase{"CREDITS", &CreditsMedia}, FillCase{"ALLWRONG", &AllWrongMedia},
                      FillCase{"LOCKED", &LockedMedia}, FillCase{"UNLOCKED", &UnlockedMedia},
                      FillCase{"HANDSOFF", &HandsOffMedia}, FillCase{"NOANSWER", &NoAnswerMedia},
                      FillCase{"NO", &NoAnswerMedia}, FillCase{"CORRECTLY", &CorrectlyMedia},
                      FillCase{"INCORRECTLY", &IncorrectlyMedia}, FillCase{"UNANSWERED", &UnansweredMedia},
                      FillCase{"PLAYER 1", &PlayerMedia[0]}, FillCase{"PLAYER 2", &PlayerMedia[1]},
                      FillCase{"PLAYER 3", &PlayerMedia[2]}, FillCase{"PLAYER 4", &PlayerMedia[3]}),
    [](const auto& case_info) { return qbtest::case_name(case_info.param.keyword); });

TEST_F(FileListTest, ErrorNamesEachList) {
    EXPECT_EQ(load("NO = =\nUNA = =\n"),
              at("NOANSWER expected a valid filelist", 1, 6) + at("Unexpected assignment -- Ignoring", 1, 6) +
                  at("UNANSWERED expected a valid filelist", 2, 7) + at("Unexpected assignment -- Ignoring", 2, 7));
}

// parse_file_list called directly: its result, the token it leaves current, the errors it counts;
// the lexer's mode is restored whatever the ending.
struct ParseCase {
    const char* name;
    const char* text;
    // The result is 0 at a line end and -1 both at the end of the file and at a token in error;
    // the error count tells the last two apart.
    std::int16_t result;
    TokenKind left_current;
    int errors;
};
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParseFileList : public FileListTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParseFileList, EndsAsListed) {
    const ParseCase& c = GetParam();
    write_ini(c.text);
    File file("QUIZBELL.INI");
    Token current;
    MediaList list;
    std::int16_t result = 0;
    printed_by([&] { result = parse_file_list("TEST", file, current, list); });
    file.close();
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(current.kind, c.left_current);
    EXPECT_EQ(ErrorCount, c.errors);
    EXPECT_EQ(FileNameMode, 0);
}

INSTANTIATE_TEST_SUITE_P(FileList, ParseFileList,
                         ::testing::Values(ParseCase{"LineEndGivesZeroAndIsLeftCurrent", "A.PCX\nB.PCX\n", 0,
                                                     TK_END_OF_LINE, 0},
                                           ParseCase{"EndOfFileGivesMinusOneQuietly", "A.PCX", -1, TK_END_OF_FILE, 0},
                                           ParseCase{"TokenInErrorIsLeftCurrent", "A.PCX = B.PCX\n", -1, TK_EQUALS, 1}),
                         qbtest::ByName{});

}  // namespace
