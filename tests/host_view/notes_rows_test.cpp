// The host's notes on the host view: the question the host is on, its text, answer and notes
// wrapped into their rows and cut with a mark; no note past the file's end; the devices below
// them; and without notes every row where it always was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/host_view/host_screen.h"
#include "frontend/host_view/question_notes.h"
#include "support/text_rows.h"

namespace {

using host_view::Facts;
using qbtest::words;

std::string row(const host_view::Screen& screen, int r) {
    std::string text;
    for (int c = 0; c < host_view::kColumns; ++c) text += static_cast<char>(screen.character(r, c));
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

class NotesRows : public ::testing::Test {
protected:
    void SetUp() override {
        host_view::QuestionNotes notes;
        notes.given = true;
        notes.questions = {
            {"Capital of France?", "Paris", {"Not Lyon."}},
            {std::string(100, 'w') + " end of question two", "Caf\xC3\xA9", {"note one", "note two", "note three"}}};
        host_view::set_question_notes(notes);
        buzzers_.resize(1);
        buzzers_[0].name = "pad";
    }
    void TearDown() override { host_view::set_question_notes({}); }

    host_view::Screen at(int question, show::Phase phase) const {
        Facts facts;
        if (question > 0) host_view::note_question(facts, question);
        host_view::note_phase(facts, phase, 0);
        host_view::Screen screen;
        host_view::compose(facts, buzzers_, 0, screen);
        return screen;
    }

    std::vector<host_view::Buzzer> buzzers_;
};

TEST_F(NotesRows, TheQuestionOnTheLockAndWhileItIsPlayed) {
    for (const auto& [question, phase] :
         {std::pair{0, show::Phase::Locked}, std::pair{1, show::Phase::Open}, std::pair{1, show::Phase::Answering}}) {
        const host_view::Screen screen = at(question, phase);
        EXPECT_EQ(words(row(screen, host_view::kNotesHeaderRow)), "Notes for question 1");
        EXPECT_EQ(row(screen, 20), " Q  Capital of France?");
        EXPECT_EQ(row(screen, 21), " A  Paris");
        EXPECT_EQ(row(screen, 22), "    Not Lyon.");
        EXPECT_EQ(row(screen, 23), "");
        EXPECT_EQ(words(row(screen, host_view::kDeviceHeaderRowWithNotes)), "Buzzer device Source Last press");
        EXPECT_EQ(words(row(screen, host_view::kDeviceHeaderRowWithNotes + 1)).substr(0, 3), "pad");
    }
}

TEST_F(NotesRows, WrappedInCp437AndCutWithAMarkWhenTooLong) {
    const host_view::Screen screen = at(2, show::Phase::Open);
    EXPECT_EQ(row(screen, 20), " Q  " + std::string(75, 'w'));
    EXPECT_EQ(row(screen, 21), "    " + std::string(25, 'w') + " end of question two");
    EXPECT_EQ(row(screen, 22), " A  Caf\x82");  // é in CP437
    EXPECT_EQ(row(screen, 23), "    note one");
    EXPECT_EQ(row(screen, 24), "    note two \xAF");  // note three does not fit
}

TEST_F(NotesRows, NoNoteForAQuestionPastTheFileAndNoneBeforeTheFirst) {
    EXPECT_EQ(words(row(at(3, show::Phase::Open), host_view::kNotesHeaderRow)),
              "Notes: no note for question 3 (the file holds 2)");
    EXPECT_EQ(words(row(at(0, show::Phase::Registration), host_view::kNotesHeaderRow)),
              "Notes: 2 questions read; each is shown while it is played");
}

TEST_F(NotesRows, WithoutNotesEveryRowIsWhereItWas) {
    host_view::set_question_notes({});
    const host_view::Screen screen = at(1, show::Phase::Open);
    EXPECT_EQ(row(screen, host_view::kNotesHeaderRow), "");
    EXPECT_EQ(words(row(screen, host_view::kDeviceHeaderRow)), "Buzzer device Source Last press");
    EXPECT_EQ(words(row(screen, host_view::kDeviceHeaderRow + 1)).substr(0, 3), "pad");
}

}  // namespace
