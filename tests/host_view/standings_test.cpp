// The final standings on the host view when the game ends: by score, the winner first, equal
// scores sharing a place, in the buzz order's rows while the credits run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/host_view/host_screen.h"
#include "frontend/host_view/standings.h"
#include "support/case_name.h"
#include "support/text_rows.h"

namespace {

using host_view::Facts;
using qbtest::words;

struct StandingsCase {
    const char* name;
    std::vector<int> plays;             // contestants with a PLAYER list
    std::vector<std::int32_t> scores;   // of contestants 1-4
    std::vector<std::string> expected;  // "place contestant score", "=" after a shared place
    friend void PrintTo(const StandingsCase& c, std::ostream* os) { *os << c.name; }
};

Facts facts_of(const StandingsCase& c) {
    Facts facts;
    show::Setup setup;
    for (int p : c.plays) setup.contestants[static_cast<std::size_t>(p - 1)] = {"P" + std::to_string(p), true};
    host_view::note_setup(facts, setup);
    for (std::size_t i = 0; i < c.scores.size(); ++i)
        host_view::note_score(facts, static_cast<int>(i) + 1, c.scores[i]);
    return facts;
}

class Standings : public ::testing::TestWithParam<StandingsCase> {};

TEST_P(Standings, ByScoreTheWinnerFirstTiesShared) {
    const StandingsCase& c = GetParam();
    std::vector<std::string> got;
    for (const host_view::Standing& s : host_view::standings(facts_of(c)))
        got.push_back(std::to_string(s.place) + (s.shared ? "=" : "") + " " + std::to_string(s.contestant) + " " +
                      std::to_string(s.score));
    EXPECT_EQ(got, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Standings,
    ::testing::Values(StandingsCase{"Plain", {1, 2, 3}, {100, 300, -50, 0}, {"1 2 300", "2 1 100", "3 3 -50"}},
                      StandingsCase{"ATieInTheMiddleThenThePlaceAfterIt",
                                    {1, 2, 3, 4},
                                    {50, 200, 50, 10},
                                    {"1 2 200", "2= 1 50", "2= 3 50", "4 4 10"}},
                      StandingsCase{"WinnersTiedAtZero", {1, 2}, {0, 0, 0, 0}, {"1= 1 0", "1= 2 0"}},
                      // A score without a PLAYER list (a resumed record's) still counts; nobody else is listed.
                      StandingsCase{"AScoreWithoutAList", {1}, {0, 0, 0, 40}, {"1 4 40", "2 1 0"}}),
    qbtest::ByName{});

std::string row(const host_view::Screen& screen, int r) {
    std::string text;
    for (int c = 0; c < host_view::kColumns; ++c) text += static_cast<char>(screen.character(r, c));
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(StandingsRows, TakeTheBuzzOrdersPlaceWhenTheCreditsBegin) {
    Facts facts = facts_of({"", {1, 2, 3}, {120, 300, 120, 0}, {}});
    host_view::note_question(facts, 7);
    host_view::note_phase(facts, show::Phase::Open, 0);
    host_view::note_buzz(facts, {1, 1, 1, 0, false});
    host_view::note_phase(facts, show::Phase::Credits, 0);
    host_view::Screen screen;
    host_view::compose(facts, {}, 0, screen);
    const int first = host_view::kBuzzHeaderRow;
    EXPECT_EQ(words(row(screen, first)), "Final standings Score");
    EXPECT_EQ(words(row(screen, first + 1)), "1. 2 P2 300 winner");
    EXPECT_EQ(words(row(screen, first + 2)), "2= 1 P1 120");
    EXPECT_EQ(words(row(screen, first + 3)), "2= 3 P3 120");
    EXPECT_EQ(row(screen, first + 4), "");
    // The contestants' rows below are as they were.
    EXPECT_EQ(words(row(screen, host_view::kContestantHeaderRow + 2)), "2 P2 no buzzer 300");
}

}  // namespace
