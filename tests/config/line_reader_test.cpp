// The line reader: opening and its messages, line pieces, NUL bytes, pushback, and the position
// that errors quote.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "config/lexer.h"
#include "config/line_reader.h"
#include "config_dir.h"

namespace {

using configtest::ConfigDirTest;
using configtest::printed_by;

class LineReaderTest : public ConfigDirTest {
protected:
    // Every character get_char hands out up to and including the first end of input.
    static std::vector<int> all_chars(File& file) {
        std::vector<int> chars;
        // Starting at 0, which is not the end value, makes the loop run at least once, and the end
        // itself is stored before the loop stops. There is no other limit, so the reader must
        // reach its end of input.
        for (int c = 0; c != File::kEndOfInput;) {
            c = file.get_char();
            chars.push_back(c);
        }
        return chars;
    }
};

TEST_F(LineReaderTest, MissingFileIsReportedAndCounted) {
    const std::string out = printed_by([] {
        File file("QUIZBELL.INI");
        EXPECT_FALSE(file.is_open());
    });
    EXPECT_EQ(out, "Error reading QUIZBELL.INI:  File or path not found.\r\n\r\n");
    EXPECT_EQ(ErrorCount, 1);
}

TEST_F(LineReaderTest, UnreadableFileIsAccessDenied) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    write_ini("CHECKPORT = NO\n");
    ::chmod("QUIZBELL.INI", 0);
    const std::string out = printed_by([] {
        File file("QUIZBELL.INI");
        EXPECT_FALSE(file.is_open());
    });
    EXPECT_EQ(out, "Error reading QUIZBELL.INI:  Access denied.\r\n\r\n");
    EXPECT_EQ(ErrorCount, 1);
}

TEST_F(LineReaderTest, OtherAccessFailureGivesItsErrorNumberAndOneLineBreak) {
    std::filesystem::create_directory("QUIZBELL.INI");
    const std::string out = printed_by([] {
        File file("QUIZBELL.INI");
        EXPECT_FALSE(file.is_open());
    });
    EXPECT_EQ(out, "Error reading QUIZBELL.INI:  Unknown error code " + std::to_string(EISDIR) + ".\r\n");
    EXPECT_EQ(ErrorCount, 1);
}

TEST_F(LineReaderTest, EmptyFileWarnsClosesAndCountsNothing) {
    write_ini("");
    const std::string out = printed_by([] {
        File file("QUIZBELL.INI");
        EXPECT_FALSE(file.is_open());
        // The reader has closed itself, yet the lexer can still be called and reports the end of
        // the file, so a caller need not test is_open first.
        EXPECT_EQ(next_token(file).kind, TK_END_OF_FILE);
    });
    EXPECT_EQ(out, "Warning, File QUIZBELL.INI is empty\r\n");
    EXPECT_EQ(ErrorCount, 0);
}

TEST_F(LineReaderTest, FileNameIsFoundWhateverItsCaseOnDisk) {
    write("quizbell.ini", "X");
    File file("QUIZBELL.INI");
    ASSERT_TRUE(file.is_open());
    EXPECT_EQ(file.get_char(), 'X');
    file.close();
}

TEST_F(LineReaderTest, LongLineIsReadInPiecesOf255) {
    write_ini(std::string(300, 'a') + "\nb\n");
    File file("QUIZBELL.INI");
    for (int i = 0; i < 255; ++i) ASSERT_EQ(file.get_char(), 'a');
    EXPECT_EQ(file.line(), 1);
    EXPECT_EQ(file.get_char(), 'a');
    EXPECT_EQ(file.line(), 2);
    EXPECT_EQ(file.column(), 1);
    for (int i = 0; i < 44; ++i) ASSERT_EQ(file.get_char(), 'a');
    EXPECT_EQ(file.get_char(), '\n');
    EXPECT_EQ(file.get_char(), 'b');
    EXPECT_EQ(file.line(), 3);
    file.close();
}

// What get_char hands out for a whole file, and the line it has reached at the end of input.
struct CharsCase {
    const char* name;
    std::string text;
    std::vector<int> chars;  // up to and including the first end of input (-1)
    int line;
};
void PrintTo(const CharsCase& c, std::ostream* os) { *os << c.name; }

std::vector<int> with_end(std::vector<int> chars, std::initializer_list<int> end) {
    chars.insert(chars.end(), end);
    return chars;
}

class ReadChars : public LineReaderTest, public ::testing::WithParamInterface<CharsCase> {};

TEST_P(ReadChars, AreHandedOutAndEndOfInputRepeats) {
    const CharsCase& c = GetParam();
    write_ini(c.text);
    File file("QUIZBELL.INI");
    EXPECT_EQ(all_chars(file), c.chars);
    // Further reads at the end must neither fail nor move the line count, which is checked after
    // them.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(file.get_char(), File::kEndOfInput);
    EXPECT_EQ(file.line(), c.line);
    file.close();
}

INSTANTIATE_TEST_SUITE_P(
    LineReader, ReadChars,
    ::testing::Values(CharsCase{"CrLfArrivesAsOneLineFeedAndALoneCrStays",
                                "A\r\nB\rC\r\r\n",
                                {'A', '\n', 'B', '\r', 'C', '\r', '\n', -1},
                                2},
                      CharsCase{"CtrlZEndsTheText", "A\r\nB\x1A\r\nC\r\n", {'A', '\n', 'B', -1}, 2},
                      // 254 characters and CR LF fill one 255-byte piece: "b" is on line 2, not 3.
                      CharsCase{"LineOf254CharactersAndCrLfIsOnePiece", std::string(254, 'a') + "\r\nb\r\n",
                                with_end(std::vector<int>(254, 'a'), {'\n', 'b', '\n', -1}), 2},
                      CharsCase{
                          "NulEndsTheCharactersOfItsLine", std::string("AB\0CD\nEF", 8), {'A', 'B', 'E', 'F', -1}, 2},
                      CharsCase{"Byte255IsACharacter", "\xff", {255, -1}, 1}),
    [](const ::testing::TestParamInfo<CharsCase>& p) { return p.param.name; });

TEST_F(LineReaderTest, PushedCharacterComesNextThenTheBuffer) {
    write_ini("AB");
    File file("QUIZBELL.INI");
    EXPECT_EQ(file.get_char(), 'A');
    file.push_back('A');
    EXPECT_EQ(file.get_char(), 'A');
    // Pushing back the end value stores nothing, so the next character still comes from the
    // buffer. A caller can thus return whatever get_char gave it without testing for the end.
    file.push_back(-1);
    EXPECT_EQ(file.get_char(), 'B');
    file.push_back(File::kEndOfInput);
    EXPECT_EQ(file.get_char(), File::kEndOfInput);
    file.close();
}

TEST_F(LineReaderTest, SecondPushbackWarnsAndReplacesWithoutCounting) {
    write_ini("AB");
    File file("QUIZBELL.INI");
    const std::string out = printed_by([&] {
        file.push_back('x');
        file.push_back('y');
    });
    EXPECT_EQ(out, "Err, File::push_back; prior pushback overwritten\r\n\r\n");
    // There is room for one pushed character: y has replaced x, and reading then goes on with the
    // buffer at A.
    EXPECT_EQ(file.get_char(), 'y');
    EXPECT_EQ(file.get_char(), 'A');
    EXPECT_EQ(ErrorCount, 0);
    file.close();
}

TEST_F(LineReaderTest, CloseTwiceIsHarmless) {
    write_ini("A");
    File file("QUIZBELL.INI");
    ASSERT_TRUE(file.is_open());
    const std::string out = printed_by([&] {
        file.close();
        file.close();
    });
    EXPECT_FALSE(file.is_open());
    EXPECT_EQ(out, "");
}

// The descriptor this process holds open on path, or -1.
int open_descriptor_of(const std::filesystem::path& path) {
    // The links under /proc/self/fd hold resolved paths, so the path is resolved too before it is
    // compared.
    const std::filesystem::path target = std::filesystem::canonical(path);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        // With the error argument, an entry that cannot be read is skipped instead of throwing.
        const std::filesystem::path linked = std::filesystem::read_symlink(entry.path(), error);
        if (!error && linked == target) return std::stoi(entry.path().filename().string());
    }
    return -1;
}

TEST_F(LineReaderTest, FailedCloseIsReportedOnceAndTheStreamIsNotUsedAgain) {
    write_ini("A\nB\n");
    File file("QUIZBELL.INI");
    ASSERT_TRUE(file.is_open());
    EXPECT_EQ(file.get_char(), 'A');
    const int fd = open_descriptor_of("QUIZBELL.INI");
    ASSERT_GE(fd, 0);
    const std::string out = printed_by([&] {
        // Taking the descriptor away from the stream makes closing it fail; done inside the
        // capture, so that no new descriptor can take its number first.
        EXPECT_EQ(::close(fd), 0);
        file.close();
        // The first close gives the stream up although it failed, so this one prints and counts
        // nothing. The reader must also drop its buffer: after A, a line feed and B were still
        // unread, yet the next token is the end of the file.
        file.close();
    });
    EXPECT_EQ(out, "Error closing QUIZBELL.INI\r\n");
    EXPECT_EQ(ErrorCount, 1);
    EXPECT_FALSE(file.is_open());
    EXPECT_EQ(next_token(file).kind, TK_END_OF_FILE);
}

// The position report_error prints for the token of the given kind that the lexer reads
// at_token-th (0-based) in text.
struct PositionCase {
    const char* name;
    std::string text;
    int at_token;
    const char* expected;
};
void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }

class ErrorPosition : public LineReaderTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(ErrorPosition, PointsAtTheFirstCharacterOfTheToken) {
    const PositionCase& c = GetParam();
    write_ini(c.text);
    File file("QUIZBELL.INI");
    Token token;
    // The position belongs to the token read last, so the loop must stop exactly at the one
    // wanted; at_token 2 reads three tokens.
    for (int i = 0; i <= c.at_token; ++i) token = next_token(file);
    const std::string out = printed_by([&] { file.report_error("Message", token.c_text()); });
    EXPECT_EQ(out, std::string("Message\r\nQUIZBELL.INI  ") + c.expected + "\r\n\r\n");
    EXPECT_EQ(ErrorCount, 1);
    file.close();
}

INSTANTIATE_TEST_SUITE_P(
    LineReader, ErrorPosition,
    ::testing::Values(PositionCase{"WordAfterAssignment", "CHECKPORT = MAYBE\n", 2, "line 1, col 13"},
                      PositionCase{"WordAtEndOfFile", "CHECKPORT = MAYBE", 2, "line 1, col 13"},
                      PositionCase{"WordBeginningALine", "CHECKPORT = NO\nMAYBE\n", 4, "line 2, col 1"},
                      PositionCase{"Punctuation", "CHECKPORT = NO\n", 1, "line 1, col 11"},
                      PositionCase{"QuotedTextTwoRightOfTheQuote", "NAME 1 \"Bob\"\n", 2, "line 1, col 10"},
                      PositionCase{"LineEndPointsAtTheNextToken", "CHECKPORT =\n\n   NO\n", 2, "line 3, col 4"},
                      PositionCase{"EndOfFileAfterTheLastLine", "CHECKPORT =", 2, "line 1, col 12"},
                      PositionCase{"AfterALongLine", std::string(300, 'x') + "\nCHECKPORT = MAYBE\n", 4,
                                   "line 3, col 13"},
                      PositionCase{"CutOffQuotationWithCrLf", "NAME 1 \"Bob\r\nX\r\n", 2, "line 1, col 13"}),
    [](const ::testing::TestParamInfo<PositionCase>& p) { return p.param.name; });

}  // namespace
