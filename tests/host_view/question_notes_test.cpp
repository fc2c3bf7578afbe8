// The host's notes file (--questions) read as a host writes it in an editor or a spreadsheet
// saves it, and the mistakes it is refused for with where they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/host_view/question_notes.h"
#include "support/case_name.h"

namespace {

using host_view::QuestionNote;

// Each question as "question | answer | note; note".
std::vector<std::string> flat(const std::vector<QuestionNote>& notes) {
    std::vector<std::string> out;
    for (const QuestionNote& n : notes) {
        std::string line = n.question + " | " + n.answer + " |";
        for (std::size_t i = 0; i < n.notes.size(); ++i) line += (i == 0 ? " " : "; ") + n.notes[i];
        out.push_back(line);
    }
    return out;
}

struct ReadCase {
    const char* name;
    bool csv;
    std::string text;
    std::vector<std::string> read;
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

class Reads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(Reads, EachQuestionItsAnswerAndNotes) {
    const ReadCase& c = GetParam();
    std::vector<QuestionNote> notes;
    std::string error;
    ASSERT_TRUE(host_view::parse_question_notes(c.text, c.csv, notes, error)) << error;
    EXPECT_EQ(flat(notes), c.read);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Reads,
    ::testing::Values(
        ReadCase{"TextBlocksAnswerAnywhereNotesAfterTheQuestion",
                 false,
                 "Capital of France?\nAnswer: Paris\nNot Lyon.\n\n\n  \nWho wrote Hamlet?\nAccept the surname.\n"
                 "ANSWER:Shakespeare\n",
                 {"Capital of France? | Paris | Not Lyon.", "Who wrote Hamlet? | Shakespeare | Accept the surname."}},
        ReadCase{"TextWithCrlfAByteOrderMarkAndNoAnswer",
                 false,
                 "\xEF\xBB\xBFZ\xC3\xBCrich?\r\n\r\nAnswer: 42\r\nWhy?\r\n",
                 {"Z\xC3\xBCrich? |  |", "Why? | 42 |"}},
        ReadCase{"CsvAsASpreadsheetWritesIt",
                 true,
                 "Question,Answer,Notes\r\n\"Who said \"\"hi, there\"\"?\",Ann,\"first\nsecond\"\r\nWhat,That\r\n",
                 {"Who said \"hi, there\"? | Ann | first; second", "What | That |"}},
        // A picture question may have no text: it still takes its number.
        ReadCase{"CsvWithoutHeaderOrNotesMoreColumnsAsNotesAndABlankQuestion",
                 true,
                 "One,1\n\nTwo,2,a,,b\n,the picture's answer\n , ,\nFour,4\n",
                 {"One | 1 |", "Two | 2 | a; b", " | the picture's answer |", "Four | 4 |"}},
        ReadCase{"AHeaderOnlyInTheFirstRow",
                 true,
                 "What,Then\nquestion,answer\n",
                 {"What | Then |", "question | answer |"}}),
    qbtest::ByName{});

struct RefusedCase {
    const char* name;
    bool csv;
    std::string text;
    std::string error;
    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
};

class Refuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(Refuses, SayingWhatAndWhere) {
    const RefusedCase& c = GetParam();
    std::vector<QuestionNote> notes;
    std::string error;
    EXPECT_FALSE(host_view::parse_question_notes(c.text, c.csv, notes, error));
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refuses,
    ::testing::Values(RefusedCase{"Latin1Text", false, "One\nAnswer: caf\xE9\n", "line 2 is not UTF-8 text"},
                      RefusedCase{"NothingButBlanks", false, "\n  \n\n", "it holds no question"},
                      RefusedCase{"AHeaderAlone", true, "question,answer,notes\n", "it holds no question"},
                      RefusedCase{"AQuoteNeverClosed", true, "a,b\nc,\"d\n", "the last quoted field is never closed"},
                      RefusedCase{"AQuoteInsideAnUnquotedField", true, "a,b\nc,d\"e\n", "line 2: a quote"}),
    qbtest::ByName{});

TEST(QuestionNotes, AFileThatCannotBeReadIsNamedWithWhy) {
    std::string error;
    EXPECT_FALSE(host_view::load_question_notes("/nonexistent/questions.txt", error));
    EXPECT_EQ(error, "cannot read the questions file /nonexistent/questions.txt: No such file or directory");
    EXPECT_FALSE(host_view::load_question_notes("/", error));
    EXPECT_EQ(error, "cannot read the questions file /: Is a directory");
    EXPECT_FALSE(host_view::question_notes().given);
}

}  // namespace
