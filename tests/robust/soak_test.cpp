// A long scripted game: thousands of questions with buzzes, right and wrong answers, reversed
// verdicts, points sent to another contestant and scoreboards. At the end the scoreboard must show
// exactly the scores the script earned, every buzz and verdict must have sounded, and the
// program's peak memory must not depend on how long the game ran.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

using qbtest::RunResult;
using qbtest::TempDir;

// Virtual milliseconds between two inputs: far more than any step of the game needs, since
// drawing takes no virtual time.
constexpr int kStepMs = 10;

constexpr const char* kConfig =
    "GAME = UNLOCKED\n"
    "LEARN = NO\n"
    "MOUSE = NO\n"
    "CHECKPORT = NO\n"
    "PLAYER 1 = P1.BIN\nPLAYER 2 = P2.BIN\nPLAYER 3 = P3.BIN\nPLAYER 4 = P4.BIN\n"
    "UNLOCKED = OPEN.BIN\n"
    "CORRECTLY = RIGHT.BIN\n"
    "INCORRECTLY = WRONG.BSV\n"
    "UNANSWERED = AGAIN.BIN\n";

// The script of a game and what it must have done.
struct Game {
    std::string script;
    std::array<std::int32_t, 4> scores{};
    int buzzes_judged = 0;  // buzz tone
    int correct = 0;        // correct tone
    int incorrect = 0;      // incorrect tone
};

class GameWriter {
public:
    Game game;

    void at(const std::string& what) {
        time_ms_ += kStepMs;
        game.script += std::to_string(time_ms_) + " " + what + "\n";
    }
    void buzz(int button) {
        at("press " + std::to_string(button));
        at("release " + std::to_string(button));
    }

    // Contestant 1 right; "+10" shows the scoreboard, which Enter then ends.
    void right_with_board(const char* snap = nullptr) {
        buzz(1);
        at("key c");
        at("type +10");
        at("key Enter");
        if (snap != nullptr) at(std::string("snap ") + snap);
        at("key Enter");
        score(1, 10);
        judged(1, 1, 0);
    }
    // Contestants 2 and 1 buzz in that order; 2 is wrong (-5), then 1 is right (+20).
    void wrong_then_next() {
        at("press 2");
        at("press 1");
        at("release 1");
        at("release 2");
        at("key w");
        at("type 5");
        at("key Enter");
        at("key c");
        at("type 20");
        at("key Enter");
        score(2, -5);
        score(1, 20);
        judged(2, 1, 1);
    }
    // Contestant 3 judged right, the host reverses it in score entry (-7); nobody else buzzes and
    // a keystroke ends the question.
    void reversed() {
        buzz(3);
        at("key C");
        at("key Delete");
        at("type 7");
        at("key Enter");
        at("key x");
        score(3, -7);
        judged(1, 1, 1);
    }
    // Contestant 4 wrong with "-3" and the board; on the board F1 and Enter send the same -3 to
    // contestant 1 too; a space then ends the question.
    void wrong_sent_on() {
        buzz(4);
        at("key n");
        at("type -3");
        at("key Enter");
        at("key F1");
        at("key Enter");
        at("key Enter");
        at("key space");
        score(4, -3);
        score(1, -3);
        judged(1, 0, 1);
    }
    void end() { at("key Esc"); }

private:
    std::int64_t time_ms_ = 0;

    void score(int player, std::int32_t points) {
        auto& s = game.scores[static_cast<std::size_t>(player - 1)];
        s = static_cast<std::int32_t>(static_cast<std::uint32_t>(s) + static_cast<std::uint32_t>(points));
    }
    void judged(int buzzes, int correct, int incorrect) {
        game.buzzes_judged += buzzes;
        game.correct += correct;
        game.incorrect += incorrect;
    }
};

// A game of `questions` questions (a multiple of 4, plus one with the final snapshot).
Game make_game(int questions) {
    GameWriter w;
    for (int q = 0; q < questions; q += 4) {
        w.right_with_board();
        w.wrong_then_next();
        w.reversed();
        w.wrong_sent_on();
    }
    w.right_with_board("final");
    w.end();
    return w.game;
}

void write_media(const TempDir& dir) {
    std::string cells;
    for (int i = 0; i < 2000; ++i) {
        cells += static_cast<char>('A' + i % 26);
        cells += static_cast<char>(0x1F);
    }
    for (const char* name : {"P1.BIN", "P2.BIN", "P3.BIN", "P4.BIN", "OPEN.BIN", "RIGHT.BIN", "AGAIN.BIN"})
        dir.write(name, cells);
    dir.write("WRONG.BSV", std::string(7, '\xFD') + cells);
}

int count_lines_ending(const std::string& log, const std::string& tail) {
    int count = 0;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line))
        if (line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
            ++count;
    return count;
}

// The trimmed text of a 1-based row of a snapshot's text.
std::string snapshot_row(const std::string& text, int row) {
    std::istringstream in(text);
    std::string line;
    for (int r = 1; r <= row && std::getline(in, line); ++r) {
    }
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

long peak_children_rss_kb() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

struct Played {
    RunResult run;
    Game game;
    std::string final_board;
};

Played play(int questions) {
    TempDir dir;
    dir.write("QUIZBELL.INI", kConfig);
    write_media(dir);
    Played p;
    p.game = make_game(questions);
    p.run = qbtest::run_script(dir, p.game.script);
    p.final_board = dir.read("final.txt");
    return p;
}

void expect_consistent(const Played& p) {
    EXPECT_EQ(p.run.status, 0);
    EXPECT_EQ(count_lines_ending(p.run.log, " tone 1000"), p.game.buzzes_judged);
    EXPECT_EQ(count_lines_ending(p.run.log, " tone 5000"), p.game.correct);
    EXPECT_EQ(count_lines_ending(p.run.log, " tone 37"), p.game.incorrect);
    // The board lists the four contestants, names on rows 6, 11, 16, 21 and scores below them.
    constexpr std::array<const char*, 4> kNames = {"Player One", "Player Two", "Player Three", "Player Four"};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(snapshot_row(p.final_board, 1 + 5 * k), kNames[static_cast<std::size_t>(k - 1)]);
        EXPECT_EQ(snapshot_row(p.final_board, 3 + 5 * k),
                  std::to_string(p.game.scores[static_cast<std::size_t>(k - 1)]))
            << "contestant " << k;
    }
}

TEST(Soak, TenThousandQuestionsKeepScoresAndMemory) {
    const Played short_game = play(1000);
    const long short_peak_kb = peak_children_rss_kb();
    expect_consistent(short_game);

    const Played long_game = play(10000);
    const long long_peak_kb = peak_children_rss_kb();
    expect_consistent(long_game);

    // Ten times the questions may cost the allocator's slack, not memory per question.
    constexpr long kAllowedGrowthKb = 2048;
    EXPECT_LE(long_peak_kb - short_peak_kb, kAllowedGrowthKb)
        << "peak RSS " << short_peak_kb << " kB after 1,000 questions, " << long_peak_kb
        << " kB after 10,000";
}

}  // namespace
