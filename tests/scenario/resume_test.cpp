// A show that goes on from the record of a run that was stopped (--resume): buzzer owners, scores,
// the counts the QUICKEST tie-break uses and the question numbers carry over, registration runs
// only for contestants without a buzzer, a resumed run's record resumes in turn, a damaged record
// goes on from its last whole line, and a record of another quiz is refused.
#include <gtest/gtest.h>

#include "scenario_support.h"
#include "support/text_rows.h"

namespace {

using scenario::events;
using scenario::Game;

const std::string kQuiz =
    "PLAYER 1 = P1.BIN\nPLAYER 2 = P2.BIN\nPLAYER 3 = P3.BIN\n"
    "NAME 1 = \"Ada\"\nNAME 2 = \"Bob\"\nNAME 3 = \"Cy\"\n"
    "GAME = UNLOCKED\nTIEBREAKER = SLOWEST\nSCOREBOARD = YES\n"
    "ADVERTISEMENTS = AD1.BIN\nWELCOME = WELCOME.BIN\nUNLOCKED = UNLOCKED.BIN\n"
    "CORRECTLY = CORRECT.BIN\nINCORRECTLY = WRONG.BIN\n";

// The names and scores a scoreboard snapshot lists, "Name score" each.
std::vector<std::string> board(const Game& game, const std::string& snap) {
    const auto rows = game.snapshot_rows(snap);
    std::vector<std::string> out;
    for (std::size_t name_row = 5; name_row + 2 < rows.size(); name_row += 5) {
        const auto trim = [](const std::string& s) { return qbtest::trimmed(s); };
        if (trim(rows[name_row]).empty()) break;
        out.push_back(trim(rows[name_row]) + " " + trim(rows[name_row + 2]));
    }
    return out;
}

using qbtest::words;

std::vector<std::string> told(const std::string& log) {
    return events(log, {"resumed", "question", "buzz", "verdict", "score", "owner"});
}

std::string path_in(const Game& game, const char* name) { return (game.dir().path() / name).string(); }

// Escape leaves the board (or score entry), and the advertisement and welcome slides are left with
// Escape too: the first run's script steps through them.
constexpr const char* kFirstRun =
    "100 key Esc\n200 key Esc\n"                                                  // advertisements, welcome
    "300 press 3\n350 release 3\n"                                                // Ada claims button 3
    "500 press 1\n550 release 1\n"                                                // Bob button 1
    "700 press 4\n750 release 4\n"                                                // Cy button 4
    "1000 press 3\n1050 release 3\n1100 key c\n1200 type 100\n1250 key Enter\n"   // Q1: Ada +100
    "1500 press 4\n1550 release 4\n1600 key w\n1700 type 50\n1750 key Enter\n"    // Q2: Cy -50,
    "1900 press 1\n1950 release 1\n2000 key c\n2100 type 120\n2150 key Enter\n"   //     Bob +120
    "2400 press 3\n2450 release 3\n2500 key c\n2600 type +100\n2650 key Enter\n"  // Q3: Ada +100
    "2700 snap before\n2800 key Esc\n"
    "3000 press 3\n3050 release 3\n"  // Q4: Ada buzzes; stopped while judged
    "3200 stop\n";

TEST(Resume, OwnersScoresCountsAndQuestionNumbersGoOnAndTheResumedRecordResumesInTurn) {
    Game game(kQuiz);
    const auto first = game.run(kFirstRun, {"--record", path_in(game, "first.jsonl")});
    ASSERT_EQ(first.status, 143) << first.err;
    EXPECT_EQ(board(game, "before"), (std::vector<std::string>{"Ada 200", "Bob 120", "Cy -50"}));

    // The buzz order opened on its own: by Ada (button 3) four times (her claim, Q1, Q3, Q4), by
    // Cy (button 4) twice (her claim, Q2), by Bob (button 1) once (his claim). Under SLOWEST a tie
    // of the three comes out Bob, Cy, Ada whatever the random shuffle does (with the counts lost,
    // this run's shuffle gives Ada, Cy, Bob).
    const auto second = game.run(
        "50 snap host\n"
        "100 press 3\n100 press 1\n100 press 4\n150 release 3\n150 release 1\n150 release 4\n"
        "300 key c\n400 type +10\n450 key Enter\n500 snap resumed\n600 key Esc\n"  // Q5: Bob +10
        "800 press 3\n850 release 3\n"                                             // Q6: Ada buzzes
        "1000 stop\n",
        {"--resume", path_in(game, "first.jsonl"), "--record", path_in(game, "second.jsonl")});
    ASSERT_EQ(second.status, 143) << second.err;
    EXPECT_EQ(told(second.log),
              (std::vector<std::string>{"resumed " + path_in(game, "first.jsonl"), "score 1 0 200", "score 2 0 120",
                                        "score 3 0 -50", "owner 1 2", "owner 3 1", "owner 4 3",  // no registration
                                        "question 5", "buzz 2 1 tie", "buzz 3 2 tie", "buzz 1 3 tie",
                                        "verdict 2 correct", "score 2 10 130", "question 6", "buzz 1 1"}));
    EXPECT_EQ(board(game, "resumed"), (std::vector<std::string>{"Ada 200", "Bob 130", "Cy -50"}));
    // The host sees it too, before anyone presses: where the show resumed from, and each
    // contestant's buzzer and score.
    const auto host = game.snapshot_rows("host.host");
    ASSERT_EQ(host.size(), 30u);
    EXPECT_EQ(words(host[1]), "resumed from " + path_in(game, "first.jsonl"));
    EXPECT_EQ(words(host[15]), "1 Ada buzzer 3 200");
    EXPECT_EQ(words(host[16]), "2 Bob buzzer 1 120");
    EXPECT_EQ(words(host[17]), "3 Cy buzzer 4 -50");
    // The audience has seen the opening slides: a resumed show goes straight on.
    EXPECT_EQ(events(second.log, {"open"}).front(), "open UNLOCKED.BIN ok");
    EXPECT_NE(second.err.find("resuming from " + path_in(game, "first.jsonl") + ", up to line "), std::string::npos);

    // A second stop loses nothing either: the resumed run's own record goes on from there, here
    // appended to by the run it resumes.
    const auto third = game.run(
        "100 press 4\n150 release 4\n300 key c\n400 type +0\n450 key Enter\n"
        "500 snap third\n600 key Esc\n700 key Esc\n",
        {"--resume", path_in(game, "second.jsonl"), "--record", path_in(game, "second.jsonl")});
    EXPECT_EQ(third.status, 0) << third.err;
    EXPECT_EQ(board(game, "third"), (std::vector<std::string>{"Ada 200", "Bob 130", "Cy -50"}));
    EXPECT_EQ(events(third.log, {"question"}), (std::vector<std::string>{"question 7", "question 8"}));
    const std::string record = game.dir().read("second.jsonl");
    EXPECT_EQ(record.find(R"({"event":"quiz")"), 0u) << record;  // the record says its quiz first
    EXPECT_NE(record.find(R"("scores":[200,130,-50,0],"first_buzzes":[1,0,5,2])"), std::string::npos) << record;
}

// The records below are written by hand: the lines of a run that was stopped.

const std::string kQuizLine =
    R"({"event":"quiz","t_us":0,"contestants":[{"contestant":1,"name":"Ada"},{"contestant":2,"name":"Bob"},{"contestant":3,"name":"Cy"}]})"
    "\n";

// Behind a lock the host reads the number of the question to come from the first lock on, with
// each score of the record listed once.
TEST(Resume, TheHostViewNumbersTheFirstLockedQuestionFromTheRecord) {
    Game game(kQuiz + "GAME = LOCKED\nLOCKED = UNLOCKED.BIN\n");
    game.dir().write("two.jsonl", kQuizLine + R"({"event":"owner","t_us":1,"line":1,"contestant":1}
{"event":"owner","t_us":1,"line":2,"contestant":2}
{"event":"owner","t_us":1,"line":3,"contestant":3}
{"event":"question","t_us":2,"number":1}
{"event":"score","t_us":3,"contestant":2,"amount":40,"score":40}
{"event":"question","t_us":4,"number":2}
{"event":"score","t_us":5,"contestant":1,"amount":70,"score":70}
)");
    const auto r =
        game.run("100 snap lock\n200 key x\n300 snap open\n400 stop\n", {"--resume", path_in(game, "two.jsonl")});
    ASSERT_EQ(r.status, 143) << r.err;
    const auto lock = game.snapshot_rows("lock.host");
    ASSERT_EQ(lock.size(), 30u);
    EXPECT_EQ(words(lock[2]), "QUESTION 3 LOCKED - buzzers are ignored.");
    EXPECT_NE(lock[0].find("question 3 "), std::string::npos) << lock[0];
    EXPECT_EQ(words(lock[15]), "1 Ada buzzer 1 70");
    EXPECT_EQ(words(lock[16]), "2 Bob buzzer 2 40");
    EXPECT_EQ(words(lock[17]), "3 Cy buzzer 3 0");
    EXPECT_EQ(words(lock[18]), "");
    EXPECT_EQ(words(game.snapshot_rows("open.host")[2]), "QUESTION 3 OPEN - contestants may buzz.");
}

TEST(Resume, RegistrationGoesOnForTheContestantsWithoutABuzzer) {
    Game game(kQuiz);
    // Stopped after Ada claimed button 2, before Bob and Cy claimed theirs.
    game.dir().write("stopped.jsonl",
                     kQuizLine +
                         R"({"event":"buzz","t_us":300000,"contestant":null,"line":2,"position":1,"gap_ms":0.000}
{"event":"owner","t_us":304000,"line":2,"contestant":1}
)");
    const auto r = game.run(
        "100 press 2\n150 release 2\n"  // Bob on Ada's button: a buzz of hers, refused
        "300 press 1\n350 release 1\n"  // Bob claims button 1
        "500 press 3\n550 release 3\n"  // Cy button 3
        "700 key Esc\n800 key Esc\n",
        {"--resume", path_in(game, "stopped.jsonl")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(told(r.log),
              (std::vector<std::string>{"resumed " + path_in(game, "stopped.jsonl"), "owner 2 1", "buzz 1 1",
                                        "buzz 0 1", "owner 1 2", "buzz 0 1", "owner 3 3", "question 1"}));
}

TEST(Resume, ARecordCutShortGoesOnFromItsLastWholeLineAndSaysSo) {
    Game game(kQuiz);
    game.dir().write("cut.jsonl", kQuizLine + R"({"event":"owner","t_us":1,"line":1,"contestant":1}
{"event":"owner","t_us":1,"line":2,"contestant":2}
{"event":"owner","t_us":1,"line":3,"contestant":3}
{"event":"question","t_us":2,"number":1}
{"event":"score","t_us":3,"contestant":2,"amount":40,"score":40}
{"event":"question","t_us":4,"number":2}
{"event":"score","t_us":5,"contestant":1,"amount":900,"sc)");
    const auto r = game.run(
        "100 press 1\n150 release 1\n300 key c\n400 type +0\n450 key Enter\n"
        "500 snap board\n600 key Esc\n700 key Esc\n",
        {"--resume", path_in(game, "cut.jsonl")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("the record " + path_in(game, "cut.jsonl") +
                         " ends in a damaged line (line 8): going on from line 7, the last whole one"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(board(game, "board"), (std::vector<std::string>{"Ada 0", "Bob 40", "Cy 0"}));
    EXPECT_EQ(events(r.log, {"question"}).front(), "question 3");
}

// Refused before the console is taken over, with the configuration read: status 1, nothing shown.
struct RefusedCase {
    const char* name;
    std::string record;
    std::string quiz;
    int status;
    std::string said;  // on stderr; PATH for the record's path
    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
};

class Refused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, SaysWhyAndShowsNothing) {
    const RefusedCase& c = GetParam();
    Game game(c.quiz);
    game.dir().write("other.jsonl", c.record);
    const auto r = game.run("100 key Esc\n", {"--resume", path_in(game, "other.jsonl")});
    EXPECT_EQ(r.status, c.status);
    std::string said = c.said;
    said.replace(said.find("PATH"), 4, path_in(game, "other.jsonl"));
    EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
    EXPECT_TRUE(told(r.log).empty()) << r.log;
    EXPECT_TRUE(events(r.log, {"mode"}).empty()) << r.log;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    ::testing::Values(
        RefusedCase{"AnotherQuizsContestants", kQuizLine,
                    "PLAYER 1 = P1.BIN\nPLAYER 2 = P2.BIN\nNAME 1 = \"Ada\"\nNAME 2 = \"Brian\"\n", 1,
                    "QuizBell: cannot resume: the record PATH is of another quiz: its contestants are 1 \"Ada\", "
                    "2 \"Bob\", 3 \"Cy\", QUIZBELL.INI's are 1 \"Ada\", 2 \"Brian\""},
        RefusedCase{"NoQuizNamed",
                    R"({"event":"question","t_us":2,"number":1})"
                    "\n",
                    kQuiz, 2,
                    "quizbell-scripted: cannot resume: the record PATH does not name its quiz's contestants"}),
    [](const ::testing::TestParamInfo<RefusedCase>& p) { return std::string(p.param.name); });

// The scripted frontend's LOG is the game's own starts and stops of its tones.
TEST(MinToneMs, ChangesNothingInTheScriptedFrontend) {
    Game game(kQuiz + "LEARN = NO\n");
    const std::string script =
        "100 key Esc\n200 key Esc\n300 press 1\n350 release 1\n400 key w\n"
        "500 key Esc\n600 press 2\n650 release 2\n700 key c\n800 key Esc\n900 key Esc\n";
    const auto plain = game.run(script);
    for (const char* ms : {"0", "5000"}) {
        const auto with = game.run(script, {"--min-tone-ms", ms});
        EXPECT_EQ(with.log, plain.log) << ms;
    }
    EXPECT_EQ(events(plain.log, {"tone"}).size(), 8u);  // two buzzes and two verdicts
}

}  // namespace
