// A long scripted game: 10,000 questions with buzzes, right and wrong answers, reversed verdicts,
// points sent to another contestant and scoreboards. At the end the scoreboard must show exactly
// the scores the script earned, every buzz and verdict must have sounded, and the program's memory
// must not have grown while it played.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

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
        if (line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0) ++count;
    return count;
}

// The trimmed text of a 1-based row of a snapshot's text.
std::string snapshot_row(const std::string& text, int row) {
    std::istringstream in(text);
    std::string line;
    for (int r = 1; r <= row && std::getline(in, line); ++r) {}
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

// What the program's resident memory was as its LOG grew. The script is read and parsed at boot,
// so what the script's length costs is in place before the first question, and only the game
// itself can make memory grow later.
struct MemorySample {
    long log_bytes = 0;
    long rss_kb = 0;
};

long resident_kb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

long file_bytes(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

struct Played {
    int status = -1;
    std::string log;
    std::string final_board;
    Game game;
    std::vector<MemorySample> memory;
};

// Runs the game in a fresh directory, sampling the program's memory every 2 ms.
Played play(int questions) {
    TempDir dir;
    dir.write("QUIZBELL.INI", kConfig);
    write_media(dir);
    Played p;
    p.game = make_game(questions);
    dir.write("soak.script", p.game.script);
    const std::string exe = qbtest::executable("QB_SCRIPTED");
    const std::string script = (dir.path() / "soak.script").string();
    const std::string log = (dir.path() / "soak.log").string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null_fd = ::open("/dev/null", O_WRONLY);
        ::dup2(null_fd, STDOUT_FILENO);
        if (::chdir(dir.path().c_str()) != 0) ::_exit(126);
        ::execl(exe.c_str(), exe.c_str(), script.c_str(), log.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        const long rss_kb = resident_kb(pid);
        if (rss_kb > 0) p.memory.push_back({file_bytes(log), rss_kb});
        ::usleep(2000);
    }
    p.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    p.log = dir.read("soak.log");
    p.final_board = dir.read("final.txt");
    return p;
}

void expect_consistent(const Played& p) {
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(count_lines_ending(p.log, " tone 1000"), p.game.buzzes_judged);
    EXPECT_EQ(count_lines_ending(p.log, " tone 5000"), p.game.correct);
    EXPECT_EQ(count_lines_ending(p.log, " tone 37"), p.game.incorrect);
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
    const Played p = play(10000);
    expect_consistent(p);

    // Memory once a tenth of the game is played, against the most it took after that.
    const long log_end = static_cast<long>(p.log.size());
    long early_kb = -1;
    long late_kb = -1;
    for (const MemorySample& sample : p.memory) {
        if (early_kb < 0 && sample.log_bytes >= log_end / 10) early_kb = sample.rss_kb;
        if (early_kb >= 0 && sample.rss_kb > late_kb) late_kb = sample.rss_kb;
    }
    ASSERT_GE(early_kb, 0) << "the game ended before its memory could be sampled";
    // Allocator and page slack, a few hundred kB; a game that kept anything per question would
    // grow by megabytes over these 9,000 questions.
    constexpr long kAllowedGrowthKb = 1024;
    EXPECT_LE(late_kb - early_kb, kAllowedGrowthKb)
        << "resident " << early_kb << " kB a tenth into the game, up to " << late_kb << " kB after it";
}

}  // namespace
