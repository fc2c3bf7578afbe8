// Reading a press record back to resume a show: what each line does to the state, several runs in
// one file, damaged and cut-short lines, files that are no record, and the first-buzz counts
// rebuilt exactly as the arbitration counts them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <random>
#include <string>
#include <vector>

#include "frontend/record/press_record.h"
#include "frontend/record/record_reader.h"
#include "frontend/record/show_lines.h"
#include "input/input_fixture.h"
#include "show/resume_state.h"
#include "support/case_name.h"
#include "support/program_run.h"

namespace {

using Four16 = std::array<std::int16_t, 4>;
using Four32 = std::array<std::int32_t, 4>;
using FourU16 = std::array<std::uint16_t, 4>;
using Quiz = std::array<show::SetupContestant, 4>;

// Contestants 1-4 by name, "" for one who does not play.
Quiz quiz_of(std::array<const char*, 4> names) {
    Quiz quiz;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i][0] != '\0') quiz[i] = {names[i], true};
    return quiz;
}

const std::string kQuiz =
    R"({"event":"quiz","t_us":1,"contestants":[{"contestant":2,"name":"Bob"},{"contestant":1,"name":"Ada"}]})"
    "\n";

// The lines of a first run: both claim buzzers, three questions, a tie, a verdict reversed.
const std::string kShow =
    kQuiz +
    R"({"event":"device","t_us":2,"slot":null,"name":"keyboard F5-F8","path":null,"source":"keyboard","buttons":4}
{"event":"buzz","t_us":10,"contestant":null,"line":3,"position":1,"gap_ms":0.000}
{"event":"owner","t_us":11,"line":3,"contestant":1}
{"event":"buzz","t_us":20,"contestant":null,"line":1,"position":1,"gap_ms":0.000}
{"event":"owner","t_us":21,"line":1,"contestant":2}
{"event":"question","t_us":30,"number":1}
{"event":"press","t_us":31,"slot":0,"button":0,"line":3}
{"event":"buzz","t_us":31,"contestant":1,"line":3,"position":1,"gap_ms":0.000}
{"event":"buzz","t_us":35,"contestant":2,"line":1,"position":2,"gap_ms":0.004}
{"event":"verdict","t_us":40,"contestant":1,"correct":true}
{"event":"score","t_us":41,"contestant":1,"amount":100,"score":100}
{"event":"question","t_us":50,"number":2}
{"event":"buzz","t_us":51,"contestant":2,"line":1,"position":1,"gap_ms":0.000,"tie":true}
{"event":"buzz","t_us":51,"contestant":1,"line":3,"position":2,"gap_ms":0.000,"tie":true}
{"event":"verdict","t_us":60,"contestant":2,"correct":false}
{"event":"score","t_us":61,"contestant":2,"amount":-50,"score":-50}
{"event":"verdict","t_us":62,"contestant":2,"correct":true}
{"event":"score","t_us":63,"contestant":2,"amount":70,"score":20}
{"event":"question","t_us":70,"number":3}
)";

class RecordReaderTest : public ::testing::Test {
protected:
    record::ReadResult read(const std::string& text) {
        dir_.write("show.jsonl", text);
        return record::read_record(path());
    }
    std::string path() const { return (dir_.path() / "show.jsonl").string(); }
    qbtest::TempDir dir_;
};

TEST_F(RecordReaderTest, AShowGivesItsOwnersScoresFirstBuzzesAndQuestions) {
    const record::ReadResult r = read(kShow);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.notes.empty());
    EXPECT_EQ(r.state.record_path, path());
    EXPECT_EQ(r.state.record_line, 20);
    std::string message;
    EXPECT_TRUE(show::resume_quiz_matches(r.state, quiz_of({"Ada", "Bob", "", ""}), message)) << message;
    EXPECT_FALSE(r.state.contestants[2].plays);
    EXPECT_EQ(r.state.owners, (Four16{2, 0, 1, 0}));
    EXPECT_EQ(r.state.scores, (Four32{100, 20, 0, 0}));
    // Line 3: its claim and question 1; line 1: its claim. Second places and ties count nothing.
    EXPECT_EQ(r.state.first_buzzes, (FourU16{1, 0, 2, 0}));
    EXPECT_EQ(r.state.questions, 3);
}

TEST_F(RecordReaderTest, TheLastRunOfAFileCountsAndAResumedLineCarriesTheStateOn) {
    // A second run appended to the same file, resumed from the first: its own lines go on from
    // the state its resumed line gives.
    const std::string second =
        kQuiz +
        R"({"event":"resumed","t_us":1,"from":"/x/show.jsonl","question":3,"owners":[2,0,1,0],"scores":[100,20,0,0],"first_buzzes":[1,0,2,0]}
{"event":"owner","t_us":2,"line":1,"contestant":2}
{"event":"owner","t_us":2,"line":3,"contestant":1}
{"event":"question","t_us":3,"number":4}
{"event":"buzz","t_us":4,"contestant":2,"line":1,"position":1,"gap_ms":0.000}
{"event":"score","t_us":5,"contestant":2,"amount":5,"score":25}
)";
    const record::ReadResult r = read(kShow +
                                      R"({"event":"end","t_us":80,"status":143})"
                                      "\n" +
                                      second);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.state.owners, (Four16{2, 0, 1, 0}));
    EXPECT_EQ(r.state.scores, (Four32{100, 25, 0, 0}));
    EXPECT_EQ(r.state.first_buzzes, (FourU16{2, 0, 2, 0}));
    EXPECT_EQ(r.state.questions, 4);

    // A new game appended after it starts from nothing.
    const record::ReadResult fresh = read(kShow + kQuiz);
    ASSERT_TRUE(fresh.ok);
    EXPECT_EQ(fresh.state.owners, (Four16{}));
    EXPECT_EQ(fresh.state.scores, (Four32{}));
    EXPECT_EQ(fresh.state.first_buzzes, (FourU16{}));
    EXPECT_EQ(fresh.state.questions, 0);
}

TEST_F(RecordReaderTest, AContestantOwnsOneButtonAtATime) {
    const record::ReadResult r = read(kQuiz + R"({"event":"owner","t_us":1,"line":1,"contestant":2}
{"event":"owner","t_us":2,"line":4,"contestant":2}
{"event":"owner","t_us":3,"line":4,"contestant":1}
)");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.state.owners, (Four16{0, 0, 0, 1}));
}

// Damage: the state stands at the last good line, and each damaged line is said.
struct DamageCase {
    const char* name;
    std::string tail;  // after kShow
    Four32 scores;
    int record_line;
    std::vector<std::string> notes;  // with PATH for the record's path
    friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

class Damaged : public RecordReaderTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(Damaged, GoesOnFromTheLastWholeLineAndSaysSo) {
    const DamageCase& c = GetParam();
    const record::ReadResult r = read(kShow + c.tail);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.state.scores, c.scores);
    EXPECT_EQ(r.state.record_line, c.record_line);
    std::vector<std::string> notes;
    for (std::string note : c.notes) {
        const std::size_t at = note.find("PATH");
        if (at != std::string::npos) note.replace(at, 4, path());
        notes.push_back(note);
    }
    EXPECT_EQ(r.notes, notes);
}

// What a damaged last line after kShow is said to be.
const std::string kEndsDamaged =
    "the record PATH ends in a damaged line (line 21): going on from line 20, the last whole one";

// A whole last line the reader cannot take: the state stands at line 20, where kShow left it.
DamageCase last_line_refused(const char* name, const std::string& line) {
    return {name, line + "\n", {100, 20, 0, 0}, 20, {kEndsDamaged}};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Damaged,
    ::testing::Values(
        DamageCase{"CutShortByAKill",
                   R"({"event":"score","t_us":90,"contestant":1,"amount":5,"sco)",
                   {100, 20, 0, 0},
                   20,
                   {kEndsDamaged}},
        DamageCase{"WholeLastLineWithoutItsLineEnd",
                   R"({"event":"score","t_us":90,"contestant":1,"amount":5,"score":105})",
                   {105, 20, 0, 0},
                   21,
                   {}},
        DamageCase{"GarbageInTheMiddle",
                   "\x01\xff\xfe garbage\n"
                   R"({"event":"score","t_us":90,"contestant":1,"amount":5,"score":105})"
                   "\n",
                   {105, 20, 0, 0},
                   22,
                   {"line 21 of the record PATH is damaged: skipped"}},
        last_line_refused("AFieldOfTheWrongKind",
                          R"({"event":"score","t_us":90,"contestant":"1","amount":5,"score":105})"),
        last_line_refused("AScoreBeyond32Bits",
                          R"({"event":"score","t_us":90,"contestant":1,"amount":5,"score":2147483648})"),
        last_line_refused("AContestantBeyondFour",
                          R"({"event":"score","t_us":90,"contestant":5,"amount":5,"score":1})"),
        last_line_refused("AQuestionNumberNoShowReaches", R"({"event":"question","t_us":90,"number":2147483647})"),
        last_line_refused("AResumedQuestionCountNoShowReaches",
                          R"({"event":"resumed","t_us":90,"question":1000001,"owners":[2,0,1,0],"scores":[1,2,0,0],)"
                          R"("first_buzzes":[0,0,0,0]})"),
        last_line_refused("OneContestantOwningSeveralButtons",
                          R"({"event":"resumed","t_us":90,"question":4,"owners":[1,1,1,1],"scores":[1,2,0,0],)"
                          R"("first_buzzes":[0,0,0,0]})"),
        last_line_refused("AButtonOwnedByAContestantWhoDoesNotPlay",
                          R"({"event":"resumed","t_us":90,"question":4,"owners":[2,0,1,3],"scores":[1,2,0,0],)"
                          R"("first_buzzes":[0,0,0,0]})"),
        DamageCase{"OwnersARunCanGive",
                   R"({"event":"resumed","t_us":90,"question":4,"owners":[2,0,1,0],"scores":[1,2,0,0],)"
                   R"("first_buzzes":[0,0,0,0]})"
                   "\n",
                   {1, 2, 0, 0},
                   21,
                   {}},
        last_line_refused("AStampBeyondTheClocksRange",
                          R"({"event":"score","t_us":4611686018427387904,"contestant":1,"amount":5,"score":105})"),
        last_line_refused("ANegativeStamp", R"({"event":"score","t_us":-1,"contestant":1,"amount":5,"score":105})"),
        DamageCase{"ALineTooLongToBeOne",
                   "{\"event\":\"device\",\"name\":\"" + std::string(3 << 20, 'x') + "\"}\n" +
                       R"({"event":"score","t_us":90,"contestant":2,"amount":5,"score":25})"
                       "\n",
                   {100, 25, 0, 0},
                   22,
                   {"line 21 of the record PATH is damaged: skipped"}},
        DamageCase{"BlankLinesAreNoDamage",
                   "\n\n"
                   R"({"event":"score","t_us":90,"contestant":2,"amount":5,"score":25})"
                   "\n",
                   {100, 25, 0, 0},
                   23,
                   {}}),
    qbtest::ByName{});

TEST_F(RecordReaderTest, FilesThatCannotBeResumedFromSayWhy) {
    EXPECT_EQ(read("").error, "the record " + path() +
                                  " does not name its quiz's contestants (it is not a press record, or one "
                                  "written before records could be resumed)");
    // A record of the version before: no quiz line.
    EXPECT_FALSE(read(R"({"event":"question","t_us":30,"number":1})"
                      "\n")
                     .ok);
    // A binary file, NUL bytes and all: said once to be no record, without a note on its
    // "damaged" lines.
    const std::string binary(
        "\x7f"
        "ELF\x02\x01\x01\n\x00\x00garbage",
        17);
    const record::ReadResult not_a_record = read(binary);
    EXPECT_EQ(not_a_record.error, "the file " + path() + " is not a press record");
    EXPECT_TRUE(not_a_record.notes.empty());

    const std::string missing = (dir_.path() / "gone.jsonl").string();
    EXPECT_EQ(record::read_record(missing).error, "cannot read the record " + missing + ": No such file or directory");
    // A FIFO would hold the start up for ever: refused without waiting for a writer.
    const std::string fifo = (dir_.path() / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(record::read_record(fifo).error, "the record " + fifo + " is not a regular file");
}

TEST_F(RecordReaderTest, WrittenLinesReadBackAndNamesMatchTheirQuiz) {
    // CP437 bytes in a name (0x82 e-acute, 0x9B cent): written as UTF-8, matched against the bytes.
    const Quiz quiz = quiz_of({"Ren\x82", "", "Player Three", ""});
    show::ResumeState state;
    state.record_path = "/old/show.jsonl";
    state.questions = 7;
    state.owners = {0, 3, 1, 0};
    state.scores = {-2147483647 - 1, 0, 2147483647, 0};
    state.first_buzzes = {65535, 0, 4, 0};
    show::Buzz first;
    first.contestant = 3;
    first.button = 2;
    first.position = 1;
    first.t_us = 1000;
    show::Buzz second = first;
    second.contestant = 1;
    second.button = 1;
    second.position = 2;
    second.t_us = 1300;
    std::string text =
        record::quiz_line(1, quiz) + "\n" + record::resumed_line(2, state) + "\n" + record::question_line(3, 8) + "\n";
    // One at a time: the second's gap is measured from the first.
    text += record::buzz_line(first) + "\n";
    text += record::buzz_line(second) + "\n";
    text += record::score_line(4, 3, 1, -2147483647 - 1) + "\n";
    EXPECT_NE(text.find(R"("name":"René")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("gap_ms":0.300)"), std::string::npos) << text;
    const record::ReadResult r = read(text);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.state.questions, 8);
    EXPECT_EQ(r.state.owners, state.owners);
    EXPECT_EQ(r.state.scores, (Four32{-2147483647 - 1, 0, -2147483647 - 1, 0}));
    EXPECT_EQ(r.state.first_buzzes, (FourU16{65535, 1, 4, 0}));
    std::string message;
    EXPECT_TRUE(show::resume_quiz_matches(r.state, quiz, message)) << message;
}

// The record's quiz against QUIZBELL.INI's.
struct QuizCase {
    const char* name;
    Quiz quiz;
    bool fits;
    friend void PrintTo(const QuizCase& c, std::ostream* os) { *os << c.name; }
};

class QuizMatch : public RecordReaderTest, public ::testing::WithParamInterface<QuizCase> {};

TEST_P(QuizMatch, OnlyTheSameContestantsFit) {
    const record::ReadResult r = read(kQuiz);
    ASSERT_TRUE(r.ok);
    std::string message;
    EXPECT_EQ(show::resume_quiz_matches(r.state, GetParam().quiz, message), GetParam().fits) << message;
}

INSTANTIATE_TEST_SUITE_P(Cases, QuizMatch,
                         ::testing::Values(QuizCase{"Same", quiz_of({"Ada", "Bob", "", ""}), true},
                                           QuizCase{"AnotherName", quiz_of({"Ada", "Bobby", "", ""}), false},
                                           QuizCase{"AnotherNumber", quiz_of({"Ada", "", "Bob", ""}), false},
                                           QuizCase{"OneMore", quiz_of({"Ada", "Bob", "", "Dee"}), false},
                                           QuizCase{"None", quiz_of({"", "", "", ""}), false}),
                         qbtest::ByName{});

TEST_F(RecordReaderTest, TheMismatchMessageNamesBothQuizzes) {
    const record::ReadResult r = read(kQuiz);
    std::string message;
    ASSERT_FALSE(show::resume_quiz_matches(r.state, quiz_of({"Ada", "", "Cy", ""}), message));
    EXPECT_EQ(message,
              "the record " + path() +
                  R"( is of another quiz: its contestants are 1 "Ada", 2 "Bob", QUIZBELL.INI's are 1 "Ada", 3 "Cy")");
}

// The counts a tie-break under QUICKEST or SLOWEST uses, rebuilt from the record, must be the
// arbitration's own whatever happened: single presses, ties, presses held across arming, releases,
// a full order, entries of unowned buttons taken out, disarmed waits.
class FirstBuzzRebuild : public qbtest::InputTest {
protected:
    void TearDown() override {
        record::close_file();
        record::set_opening_line("");
        qbtest::InputTest::TearDown();
    }
    qbtest::TempDir dir_;
};

TEST_F(FirstBuzzRebuild, TheRecordGivesTheArbitrationsCounts) {
    for (const std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        FirstBuzzCount.fill(0);
        cli::Options options;
        options.record_path = (dir_.path() / ("rebuild" + std::to_string(seed) + ".jsonl")).string();
        record::set_opening_line(record::quiz_line(0, quiz_of({"Ada", "", "", ""})));
        std::string message;
        ASSERT_EQ(record::open_file(options, false, message), record::Open::Opened) << message;
        std::mt19937 random(seed);
        const auto draw = [&random](std::uint32_t below) { return static_cast<std::uint32_t>(random() % below); };
        arm_all();
        for (int step = 0; step < 2000; ++step) {
            const std::uint32_t what = draw(12);
            if (what < 3) {
                arm_all();  // a question opens, or a hands-off pass
            } else if (what == 3) {
                disarm_all();  // a locked wait
            } else if (what == 4 && BuzzCount > 0) {
                BuzzCount = static_cast<std::int16_t>(BuzzCount - 1);  // an unowned entry taken out
            } else {
                // Any set of buttons held: one port change.
                qbtest::change_port(static_cast<std::uint8_t>(pc::kGamePortButtonLines & ~(draw(16) << 4)));
                arbitrate();
            }
        }
        record::close_file();
        const record::ReadResult r = record::read_record(options.record_path);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.state.first_buzzes, FirstBuzzCount);
        EXPECT_GT(FirstBuzzCount[0] + FirstBuzzCount[1] + FirstBuzzCount[2] + FirstBuzzCount[3], 50);
    }
}

}  // namespace
