// The buzzer-order test's driver: plays contestants 1 and 2 on two FIFO buzzers of the real
// program (QUIZBELL_INPUT_DIR) and the host on the keyboard (xdotool), question after question,
// and checks the press record: the buzz order follows the presses' time stamps every time, and
// equal stamps are a tie.
//   buzzer_race RECORD TRACE FIFO1 FIFO2 waiting|drawing
// waiting: each race starts once the program waits on the open question's text screen; drawing:
// as soon as the question opens, while the program draws its large picture. Presses closer than
// the settle window are written in the opposite order to their stamps. Exit status 0 when every
// race came out right.
#include <fcntl.h>
#include <linux/input.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/button_report.h"
#include "support/record_follow.h"

namespace {

using qbtest::field;
using qbtest::Follower;
using qbtest::now_us;
using qbtest::picture_presented_after;

constexpr std::int64_t kSettleUs = 2000;           // the program's settle window
constexpr std::int64_t kWriteLimitUs = 1000;       // both writes of a reversed pair within this
constexpr std::int64_t kWaitingStartUs = 150000;   // "waiting": this long after the question opens
constexpr std::int64_t kLineTimeoutUs = 10000000;  // a record line that does not come by then
constexpr int kRetries = 5;                        // a race whose writes were too slow runs again
constexpr std::int64_t kGapsUs[] = {0, 300, 500, 1000, 1500, 1900, 2500, 3000, 5000, 10000, 20000, 50000};

void sleep_until(std::int64_t t_us) {
    while (now_us() < t_us) {
        const std::int64_t left = t_us - now_us();
        if (left > 200) ::usleep(static_cast<useconds_t>(left - 100));
    }
}

// One report of FIFO fd: button 0 down or up, stamped t_us.
void write_report(int fd, bool down, std::int64_t t_us) {
    const auto events = qbtest::button_report(0, down, t_us);
    if (::write(fd, events.data(), sizeof events) != static_cast<ssize_t>(sizeof events)) {
        std::perror("buzzer_race: write");
        std::exit(2);
    }
}

// Correct for the first in line, no points: the question ends and the next one opens. Not waited
// for: the next question must be seen as it opens (the children are reaped by themselves).
void host_keys() {
    if (fork() == 0) {
        execlp("xdotool", "xdotool", "key", "--delay", "30", "c", "Return", static_cast<char*>(nullptr));
        _exit(127);
    }
}

struct Race {
    std::int64_t gap_us;
    int first;  // the contestant (1 or 2) whose press is stamped first
};

// Every gap with contestant 1 stamped first, and with contestant 2 too where the stamps differ.
std::vector<Race> all_races() {
    std::vector<Race> races;
    for (const std::int64_t gap : kGapsUs) {
        races.push_back({gap, 1});
        if (gap != 0) races.push_back({gap, 2});
    }
    return races;
}

struct Presses {
    std::int64_t t0_us;  // the earlier stamp
    bool counts;         // false: written too slowly to judge the order
};

// The presses: contestant c is FIFO c. Closer than the settle window: the later stamp is written
// first.
Presses press(const int (&fds)[2], const Race& race, int retried) {
    const int early = race.first - 1, late = 1 - early;
    const std::int64_t t0 = now_us();
    if (race.gap_us < kSettleUs) {
        write_report(fds[late], true, t0 + race.gap_us);
        write_report(fds[early], true, t0);
        // Written too slowly, the program may rightly have let the later stamp go first.
        return {t0, now_us() - t0 <= kWriteLimitUs || retried >= kRetries};
    }
    write_report(fds[early], true, t0);
    sleep_until(t0 + race.gap_us);
    write_report(fds[late], true, t0 + race.gap_us);
    return {t0, true};
}

// Whether the two buzz lines give the race's order: equal stamps a tie, else the earlier first.
bool buzz_order_ok(const std::string (&buzz)[2], const Race& race, std::int64_t t0) {
    const bool tie = field(buzz[0], "tie") == "true" && field(buzz[1], "tie") == "true";
    const bool ok = field(buzz[0], "position") == "1" && field(buzz[1], "position") == "2";
    if (race.gap_us == 0)
        return ok && tie && field(buzz[0], "t_us") == std::to_string(t0) &&
               field(buzz[1], "t_us") == std::to_string(t0);
    return ok && !tie && field(buzz[0], "contestant") == std::to_string(race.first) &&
           field(buzz[0], "t_us") == std::to_string(t0) && field(buzz[1], "t_us") == std::to_string(t0 + race.gap_us);
}

// Reads the two buzz lines from the record, then lets both buttons go; false when they did not
// come.
bool take_buzzes(Follower& record, const int (&fds)[2], std::string (&buzz)[2]) {
    const bool got =
        record.next_event("buzz", buzz[0], kLineTimeoutUs) && record.next_event("buzz", buzz[1], kLineTimeoutUs);
    const std::int64_t release_us = now_us();  // one change: both let go together
    write_report(fds[0], false, release_us);
    write_report(fds[1], false, release_us);
    return got;
}

// Whether the presses at t0_us came before the question's picture (opened at opened_us) was shown.
bool pressed_during_picture(Follower& trace, std::int64_t opened_us, std::int64_t t0_us) {
    const std::int64_t picture_us = picture_presented_after(trace, opened_us);
    return picture_us != 0 && t0_us < picture_us;
}

// One judged race's line; the buzz lines too when their order is wrong.
void print_race(const char* mode, const Race& race, const std::string (&buzz)[2], bool ok, bool during) {
    std::printf("%-7s gap %5.1f ms, contestant %d stamped first%s: %s%s\n", mode,
                static_cast<double>(race.gap_us) / 1000.0, race.first, race.gap_us == 0 ? " (equal stamps)" : "",
                ok ? "ok" : "WRONG", during ? " (pressed while the picture was drawn)" : "");
    if (!ok) std::printf("  %s\n  %s\n", buzz[0].c_str(), buzz[1].c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: buzzer_race RECORD TRACE FIFO1 FIFO2 waiting|drawing\n");
        return 2;
    }
    const bool drawing = std::strcmp(argv[5], "drawing") == 0;
    std::signal(SIGCHLD, SIG_IGN);
    Follower record(argv[1]);
    Follower trace(argv[2]);
    const int fds[2] = {::open(argv[3], O_WRONLY | O_NONBLOCK | O_CLOEXEC),
                        ::open(argv[4], O_WRONLY | O_NONBLOCK | O_CLOEXEC)};
    if (fds[0] < 0 || fds[1] < 0) {
        std::perror("buzzer_race: open");
        return 2;
    }
    const std::vector<Race> races = all_races();

    int failures = 0, retried = 0, during_picture = 0;
    std::string line;
    if (!record.next_event("question", line, kLineTimeoutUs)) {
        std::fprintf(stderr, "buzzer_race: no question opened\n");
        return 1;
    }
    for (std::size_t i = 0; i < races.size();) {
        const Race& race = races[i];
        const std::int64_t opened_us = std::strtoll(field(line, "t_us").c_str(), nullptr, 10);
        if (!drawing) sleep_until(opened_us + kWaitingStartUs);
        const Presses presses = press(fds, race, retried);
        const std::int64_t t0 = presses.t0_us;
        std::string buzz[2];
        if (!take_buzzes(record, fds, buzz)) {
            std::printf("race %zu (gap %lld us): no buzz in the record\n", i, static_cast<long long>(race.gap_us));
            return 1;
        }
        if (presses.counts) {
            const bool ok = buzz_order_ok(buzz, race, t0);
            const bool during = drawing && pressed_during_picture(trace, opened_us, t0);
            during_picture += during ? 1 : 0;
            print_race(argv[5], race, buzz, ok, during);
            failures += ok ? 0 : 1;
            ++i;
        } else {
            ++retried;
        }
        host_keys();
        // After the last race too: the caller's Escape must find the next question waiting.
        if (!record.next_event("question", line, kLineTimeoutUs)) {
            std::fprintf(stderr, "buzzer_race: the next question did not open\n");
            return 1;
        }
    }
    std::printf("%s: %zu races, %d wrong, %d run again for slow writes", argv[5], races.size(), failures, retried);
    if (drawing) std::printf(", %d pressed while the picture was drawn", during_picture);
    std::printf("\n");
    if (drawing && during_picture == 0) {
        std::printf("no race was pressed while the picture was drawn\n");
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
