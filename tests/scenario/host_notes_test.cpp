// The host's notes (--questions) in the scripted run's host view: question N's text and answer
// while question N is played, numbered on after a resume; a notes file that cannot be used ends
// the start before the banner, as an option's mistake does. And the record's path on the view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario_support.h"
#include "support/text_rows.h"

namespace {

using qbtest::words;
using scenario::Game;

const std::string kQuiz =
    "PLAYER 1 = P1.BIN\nPLAYER 2 = P2.BIN\nNAME 1 = \"Ada\"\nNAME 2 = \"Bob\"\nLEARN = NO\n"
    "GAME = LOCKED\nLOCKED = LOCKED.BIN\nUNLOCKED = UNLOCKED.BIN\nNOANSWER = NOANSWER.BIN\n";

const std::string kNotes =
    "Capital of France?\nAnswer: Paris\n\nLongest river?\nAnswer: The Nile\nThe Amazon is close.\n\n"
    "Third question?\nAnswer: Three\n";

std::string path_in(const Game& game, const char* name) { return (game.dir().path() / name).string(); }

// The notes rows of a host snapshot (header and text), words only, blank rows left out.
std::vector<std::string> notes_of(const Game& game, const std::string& snap) {
    const auto rows = game.host_rows(snap);
    std::vector<std::string> out;
    for (std::size_t r = 19; r < 25 && r < rows.size(); ++r)
        if (!words(rows[r]).empty()) out.push_back(words(rows[r]));
    return out;
}

// Each question: the lock (any key opens it), open (any key: nobody answers), the no-answer
// screen (any key goes on).
TEST(HostNotes, QuestionTwosTextAndAnswerWhileQuestionTwoIsPlayed) {
    Game game(kQuiz);
    game.dir().write("questions.txt", kNotes);
    const auto r = game.run(
        "100 snap lock1\n200 key x\n300 key x\n400 key x\n500 snap lock2\n600 key x\n700 snap open2\n"
        "800 key x\n900 key x\n1000 key x\n1100 key x\n1200 key x\n1300 key x\n1400 snap open4\n1500 stop\n",
        {"--questions", path_in(game, "questions.txt")});
    ASSERT_EQ(r.status, 143) << r.err;
    EXPECT_EQ(notes_of(game, "lock1"),
              (std::vector<std::string>{"Notes for question 1", "Q Capital of France?", "A Paris"}));
    const std::vector<std::string> second{"Notes for question 2", "Q Longest river?", "A The Nile",
                                          "The Amazon is close."};
    EXPECT_EQ(notes_of(game, "lock2"), second);
    EXPECT_EQ(notes_of(game, "open2"), second);
    EXPECT_EQ(words(game.host_rows("open2")[2]), "QUESTION 2 OPEN - contestants may buzz.");
    EXPECT_EQ(notes_of(game, "open4"), (std::vector<std::string>{"Notes: no note for question 4 (the file holds 3)"}));
    // The show's screen knows nothing of them.
    for (const std::string& row : game.snapshot_rows("open2")) EXPECT_EQ(row.find("Nile"), std::string::npos);
}

TEST(HostNotes, AfterAResumeTheNotesGoOnFromTheRecordsQuestions) {
    Game game(kQuiz);
    game.dir().write("questions.csv",
                     "question,answer\nCapital of France?,Paris\n\"Longest river?\",The Nile\n"
                     "\"Third, and last?\",Three\n");
    game.dir().write(
        "two.jsonl",
        R"({"event":"quiz","t_us":0,"contestants":[{"contestant":1,"name":"Ada"},{"contestant":2,"name":"Bob"}]}
{"event":"question","t_us":2,"number":1}
{"event":"question","t_us":4,"number":2}
)");
    const auto r = game.run("100 snap lock\n200 stop\n",
                            {"--resume", path_in(game, "two.jsonl"), "--questions", path_in(game, "questions.csv")});
    ASSERT_EQ(r.status, 143) << r.err;
    EXPECT_EQ(notes_of(game, "lock"),
              (std::vector<std::string>{"Notes for question 3", "Q Third, and last?", "A Three"}));
}

// The host view names the record the show writes, for a resume after a stop; a resumed run names
// the record it went on from instead.
TEST(HostNotes, TheHostViewNamesThePressRecord) {
    Game game(kQuiz);
    const auto r = game.run("100 snap lock\n200 stop\n", {"--record", path_in(game, "show.jsonl")});
    ASSERT_EQ(r.status, 143) << r.err;
    EXPECT_EQ(words(game.host_rows("lock")[1]), "press record: " + path_in(game, "show.jsonl"));
    const auto again = game.run("100 snap again\n200 stop\n",
                                {"--resume", path_in(game, "show.jsonl"), "--record", path_in(game, "next.jsonl")});
    ASSERT_EQ(again.status, 143) << again.err;
    EXPECT_EQ(words(game.host_rows("again")[1]), "resumed from " + path_in(game, "show.jsonl"));
}

struct RefusedCase {
    const char* name;
    const char* file;  // written into the quiz folder unless null
    std::string said;  // on stderr, PATH for the file's path
};

TEST(HostNotes, AFileThatCannotBeUsedEndsTheStartBeforeTheBanner) {
    for (const RefusedCase& c :
         {RefusedCase{"missing", nullptr, "quizbell-scripted: cannot read the questions file PATH: No such file"},
          RefusedCase{"not UTF-8", "One\nAnswer: caf\xE9\n",
                      "quizbell-scripted: the questions file PATH: line 2 is not UTF-8 text"}}) {
        SCOPED_TRACE(c.name);
        Game game(kQuiz);
        if (c.file != nullptr) game.dir().write("notes.txt", c.file);
        const auto r = game.run("100 stop\n", {"--questions", path_in(game, "notes.txt")});
        EXPECT_EQ(r.status, 2);
        std::string said = c.said;
        said.replace(said.find("PATH"), 4, path_in(game, "notes.txt"));
        EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
