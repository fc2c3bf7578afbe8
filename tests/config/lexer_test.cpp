// The lexer: keyword abbreviations, the two modes, quotations, comments, line ends, bad tokens and
// overlong tokens.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "config/lexer.h"
#include "config/line_reader.h"
#include "config_dir.h"
#include "support/case_name.h"

namespace {

using configtest::ConfigDirTest;
using configtest::printed_by;

struct Lexed {
    TokenKind kind;
    // Absent and empty text are different results: a line end has no text, while the end of an
    // open file has an empty string.
    std::optional<std::string> text;
    bool operator==(const Lexed&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Lexed& t) {
    os << "{" << static_cast<int>(t.kind) << ", ";
    if (t.text)
        os << '"' << ::testing::PrintToString(*t.text) << '"';
    else
        os << "absent";
    return os << "}";
}

class LexerTest : public ConfigDirTest {
protected:
    // Every token of text up to and including the first TK_END_OF_FILE.
    std::vector<Lexed> lex(const std::string& text, std::int16_t file_name_mode = 0) const {
        write_ini(text);
        File file("QUIZBELL.INI");
        // The mode is a global, so it is set on each call, before the first token is read; a value
        // left by an earlier test then has no effect.
        FileNameMode = file_name_mode;
        std::vector<Lexed> tokens;
        // The limit turns a lexer that never reaches the end of the file into a failed comparison
        // instead of an endless loop. A case must therefore stay below 100 tokens.
        for (int guard = 0; guard < 100; ++guard) {
            Token token = next_token(file);
            tokens.push_back({token.kind, token.text});
            if (token.kind == TK_END_OF_FILE) break;
        }
        file.close();
        return tokens;
    }
};

const Lexed kEnd{TK_END_OF_FILE, ""};
const Lexed kLine{TK_END_OF_LINE, std::nullopt};

struct WordCase {
    const char* word;
    TokenKind kind;
};
void PrintTo(const WordCase& c, std::ostream* os) { *os << c.word; }

class KeywordWord : public LexerTest, public ::testing::WithParamInterface<WordCase> {};

TEST_P(KeywordWord, YieldsTheFirstKeywordItAbbreviates) {
    const WordCase& c = GetParam();
    // In keyword mode the token keeps the word as it was written: ch has the kind TK_CHECKPORT but
    // its text stays ch.
    EXPECT_EQ(lex(c.word), (std::vector<Lexed>{{c.kind, c.word}, kEnd}));
}

INSTANTIATE_TEST_SUITE_P(
    Lexer, KeywordWord,
    ::testing::Values(WordCase{"ch", TK_CHECKPORT}, WordCase{"CH", TK_CHECKPORT}, WordCase{"Checkport", TK_CHECKPORT},
                      WordCase{"C", TK_IDENTIFIER}, WordCase{"CO", TK_CORRECTLY}, WordCase{"CR", TK_CREDITS},
                      WordCase{"S", TK_SLOWEST}, WordCase{"SC", TK_SCOREBOARD}, WordCase{"SV", TK_SVGA},
                      WordCase{"slowest", TK_SLOWEST}, WordCase{"N", TK_IDENTIFIER}, WordCase{"NO", TK_NO},
                      WordCase{"no", TK_NO}, WordCase{"NOA", TK_NOANSWER}, WordCase{"NA", TK_NAMED},
                      WordCase{"A", TK_IDENTIFIER}, WordCase{"AL", TK_IDENTIFIER}, WordCase{"L", TK_IDENTIFIER},
                      WordCase{"LE", TK_IDENTIFIER}, WordCase{"U", TK_IDENTIFIER}, WordCase{"UN", TK_IDENTIFIER},
                      WordCase{"ALL", TK_ALLWRONG}, WordCase{"ALW", TK_ALWAYS}, WordCase{"LEA", TK_LEARN},
                      WordCase{"LED", TK_LEDS}, WordCase{"LO", TK_LOCKED}, WordCase{"UNL", TK_UNLOCKED},
                      WordCase{"UNA", TK_UNANSWERED}, WordCase{"AD", TK_ADVERTISEMENTS}, WordCase{"GAME", TK_GAMES},
                      WordCase{"NAME", TK_NAMED}, WordCase{"PLAYER", TK_PLAYERS}, WordCase{"RANDOM", TK_RANDOMLY},
                      WordCase{"F", TK_QUICKEST}, WordCase{"FASTEST", TK_QUICKEST}, WordCase{"Q", TK_QUICKEST},
                      WordCase{"QUICKER", TK_QUICKEST}, WordCase{"T", TK_TIEBREAKER}, WordCase{"H", TK_HANDSOFF},
                      WordCase{"I", TK_INCORRECTLY}, WordCase{"M", TK_MOUSE}, WordCase{"W", TK_WELCOME},
                      WordCase{"y", TK_YES}, WordCase{"YESS", TK_IDENTIFIER}, WordCase{"CHECKPORTS", TK_IDENTIFIER},
                      WordCase{"12", TK_IDENTIFIER}, WordCase{"-3", TK_IDENTIFIER}, WordCase{"$a_b-c", TK_IDENTIFIER}),
    [](const auto& case_info) { return qbtest::case_name(case_info.param.word); });

// The word must be a beginning of the name, whatever its case, and at least as long as the
// minimum. With a minimum of 2, "c" is too short, "CX" is long enough but differs in its second
// letter, and "CHECKPORTS" runs past the name. An empty word fails even with a minimum of 1.
TEST(KeywordMatches, NeedsTheMinimumAndNoMoreThanTheName) {
    EXPECT_TRUE(keyword_matches("ch", "CHeckport", 2));
    EXPECT_FALSE(keyword_matches("c", "CHeckport", 2));
    EXPECT_TRUE(keyword_matches("CHECKPORT", "CHeckport", 2));
    EXPECT_FALSE(keyword_matches("CHECKPORTS", "CHeckport", 2));
    EXPECT_FALSE(keyword_matches("CX", "CHeckport", 2));
    EXPECT_FALSE(keyword_matches("", "Yes", 1));
}

struct SequenceCase {
    const char* name;
    // A std::string carries its own length, so a case can hold a NUL byte in the middle of its
    // text.
    std::string text;
    std::int16_t file_name_mode;
    std::vector<Lexed> tokens;
};
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class TokenSequence : public LexerTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(TokenSequence, IsLexedAsListed) {
    const SequenceCase& c = GetParam();
    EXPECT_EQ(lex(c.text, c.file_name_mode), c.tokens);
}

// A token's text is cut at 255 characters. These 300 letters show that the other 45 are dropped
// and do not turn into a second token. The upper-case string is for file names, which the lexer
// converts.
const std::string k300(300, 'a');
const std::string k255(255, 'a');
const std::string k255Upper(255, 'A');

INSTANTIATE_TEST_SUITE_P(
    Lexer, TokenSequence,
    ::testing::Values(
        SequenceCase{"FileNameInKeywordMode", "a.pcx", 0, {{TK_IDENTIFIER, "a"}, {TK_BAD, ".pcx"}, kEnd}},
        SequenceCase{"PathInFileNameMode", "c:\\pics\\a.pcx", 1, {{TK_FILENAME, "C:\\PICS\\A.PCX"}, kEnd}},
        SequenceCase{"KeywordInFileNameMode", "yes", 1, {{TK_FILENAME, "YES"}, kEnd}},
        SequenceCase{
            "EveryFileNameCharacter", "a$:&#@!%'`()-{}_.\\/z", 1, {{TK_FILENAME, "A$:&#@!%'`()-{}_.\\/Z"}, kEnd}},
        SequenceCase{"LeadingColonAndCommaInFileNameMode",
                     ":a,b=c",
                     1,
                     {{TK_COLON, ":"},
                      {TK_FILENAME, "A"},
                      {TK_COMMA, ","},
                      {TK_FILENAME, "B"},
                      {TK_EQUALS, "="},
                      {TK_FILENAME, "C"},
                      kEnd}},
        SequenceCase{"SemicolonEndsAFileName", "a;b\n", 1, {{TK_FILENAME, "A"}, kLine, kLine, kEnd}},
        SequenceCase{"HashBeginsACommentInFileNameMode", "#a\n", 1, {kLine, kLine, kEnd}},
        SequenceCase{"QuestionMarkIsBadInFileNameMode", "x?", 1, {{TK_FILENAME, "X"}, {TK_BAD, "?"}, kEnd}},
        SequenceCase{"EmptyQuotation", "\"\"", 0, {{TK_QUOTED, ""}, kEnd}},
        SequenceCase{"QuotationKeepsBlanksAndCase", "\"Mr  X;#\"", 1, {{TK_QUOTED, "Mr  X;#"}, kEnd}},
        SequenceCase{"QuotationCutOffByALineEndConsumesIt",
                     "\"ab\ncd\n",
                     0,
                     {{TK_BAD, std::nullopt}, {TK_IDENTIFIER, "cd"}, kLine, kEnd}},
        SequenceCase{"QuotationRunningIntoEndOfInput", "\"ab", 0, {{TK_BAD, std::nullopt}, kEnd}},
        SequenceCase{"CommentThenLineEnd",
                     "CHECKPORT=NO;note\n",
                     0,
                     {{TK_CHECKPORT, "CHECKPORT"}, {TK_EQUALS, "="}, {TK_NO, "NO"}, kLine, kLine, kEnd}},
        SequenceCase{"CommentRunningIntoEndOfInput", "x # note", 0, {{TK_IDENTIFIER, "x"}, kLine, kEnd}},
        SequenceCase{"EmptyLinesMakeOneLineEnd",
                     "a\n\n\n\n  \t b\n",
                     0,
                     {{TK_IDENTIFIER, "a"}, kLine, {TK_IDENTIFIER, "b"}, kLine, kEnd}},
        SequenceCase{"CarriageReturnIsALineEnd",
                     "a\r\nb\rc",
                     0,
                     {{TK_IDENTIFIER, "a"}, kLine, {TK_IDENTIFIER, "b"}, kLine, {TK_IDENTIFIER, "c"}, kEnd}},
        SequenceCase{"TabsAndBlanksSeparate", "\ta \t b", 0, {{TK_IDENTIFIER, "a"}, {TK_IDENTIFIER, "b"}, kEnd}},
        SequenceCase{"Byte255IsBad", "\xff", 0, {{TK_BAD, "\xff"}, kEnd}},
        SequenceCase{"BadTokenRunsThroughPrintables", "?x.y= z", 0, {{TK_BAD, "?x.y="}, {TK_IDENTIFIER, "z"}, kEnd}},
        SequenceCase{"NulSkipsTheRestOfItsLine",
                     std::string("a \0b c\nd", 8),
                     0,
                     {{TK_IDENTIFIER, "a"}, {TK_IDENTIFIER, "d"}, kEnd}},
        SequenceCase{
            "OverlongWordKeeps255", k300 + "\nb", 0, {{TK_IDENTIFIER, k255}, kLine, {TK_IDENTIFIER, "b"}, kEnd}},
        SequenceCase{"OverlongFileNameKeeps255", k300 + " b", 1, {{TK_FILENAME, k255Upper}, {TK_FILENAME, "B"}, kEnd}},
        SequenceCase{
            "OverlongQuotationKeeps255", "\"" + k300 + "\" b", 0, {{TK_QUOTED, k255}, {TK_IDENTIFIER, "b"}, kEnd}},
        SequenceCase{"OverlongBadTokenKeeps255",
                     std::string(300, '.') + " b",
                     0,
                     {{TK_BAD, std::string(255, '.')}, {TK_IDENTIFIER, "b"}, kEnd}}),
    [](const ::testing::TestParamInfo<SequenceCase>& p) { return p.param.name; });

TEST_F(LexerTest, EndOfFileHasNoTextWithoutAStream) {
    printed_by([] {
        // No file was written, so opening fails and its message is caught by printed_by. A reader
        // that is not open can still be asked for tokens: it gives the end of the file, but with
        // absent text where an open file gives an empty string.
        File file("QUIZBELL.INI");
        const Token token = next_token(file);
        EXPECT_EQ(token.kind, TK_END_OF_FILE);
        EXPECT_FALSE(token.text.has_value());
    });
}

TEST_F(LexerTest, EndOfFileRepeats) {
    write_ini("x");
    File file("QUIZBELL.INI");
    next_token(file);
    // Asking again after the end must give the end again, so that code which has already read that
    // token can safely ask for another.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(next_token(file).kind, TK_END_OF_FILE);
    file.close();
}

}  // namespace
