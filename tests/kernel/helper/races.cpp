#include "races.h"

#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "follow.h"

namespace rig {
namespace {

// Asked-for gaps between the two presses of a race; the kernel's stamps say what they were.
constexpr std::int64_t kGapsUs[] = {100, 200, 300, 500, 700, 1000, 1500, 2000, 3000, 5000, 7000, 10000};
constexpr std::int64_t kWaitingStartUs = 300000;  // "waiting": this long after the question opens

// Correct for the first in line, no points: the next question opens. Not waited for, so the
// next question is seen as it opens.
void host_keys() {
    if (fork() == 0) {
        execlp("xdotool", "xdotool", "key", "--delay", "30", "c", "Return", static_cast<char*>(nullptr));
        _exit(127);
    }
}

// Sleeps until a millisecond before t_us, then spins: the gaps must be exact, but the guest's
// two CPUs are also the program's.
void spin_until(std::int64_t t_us) {
    if (t_us - now_us() > 1000) sleep_us(t_us - now_us() - 1000);
    while (now_us() < t_us) {}
}

// The first picture frame presented after t_us, from the trace; 0 when none is there yet.
std::int64_t picture_presented_after(Follower& trace, std::int64_t t_us) {
    for (const std::string& line : trace.all_lines()) {
        const std::size_t mode_at = line.find(" mode ");
        const std::size_t at_at = line.find(" at_us ");
        if (line.find(" present ") == std::string::npos || mode_at == std::string::npos || at_at == std::string::npos)
            continue;
        const long mode = std::strtol(line.c_str() + mode_at + 6, nullptr, 10);
        const long long at = std::strtoll(line.c_str() + at_at + 7, nullptr, 10);
        if (mode != 3 && mode != 0 && at > t_us) return at;
    }
    return 0;
}

struct Unit {  // a button that is one contestant's buzzer
    std::size_t pad;
    int button;
    int contestant;
};

}  // namespace

int run_races(const RaceSetup& setup, std::vector<Pad>& pads) {
    std::signal(SIGCHLD, SIG_IGN);
    Follower record(setup.record);
    Follower trace(setup.trace);
    // One pad: its buttons 0-3 are buzzers 1-4. Several: pad k is buzzer k + 1, on any button,
    // so each race uses another of its buttons.
    std::vector<Unit> units;
    const bool one_pad = pads.size() == 1;
    for (std::size_t u = 0; u < (one_pad ? 4 : pads.size()); ++u)
        units.push_back(one_pad ? Unit{0, static_cast<int>(u), static_cast<int>(u) + 1}
                                : Unit{u, 0, static_cast<int>(u) + 1});

    std::string line;
    if (!record.next_event("question", line, 60000000)) {
        std::printf("races: no question opened\n");
        return 1;
    }
    int races = 0, wrong = 0, during_picture = 0, ties = 0;
    std::int64_t smallest_gap = 1 << 30, largest_gap = 0;
    const std::size_t pairs = units.size() * (units.size() - 1) / 2;
    // Several pads: every pair at every gap in both orders. One pad: the gaps once, with pairs of
    // its buttons in turn, then two rounds of one report each.
    const std::size_t gap_rounds = std::size(kGapsUs) * 2 * (one_pad ? 1 : pairs);
    const std::size_t rounds = gap_rounds + (one_pad ? 2 : 0);
    for (std::size_t r = 0; r < rounds; ++r) {
        const std::int64_t opened_us = number(line, "t_us");
        const std::size_t pass = r / (std::size(kGapsUs) * 2);
        const std::size_t pair = (r / 2 + pass) % pairs;
        std::size_t a = 0, b = 1;
        for (std::size_t k = 0, i = 0; i < units.size(); ++i)
            for (std::size_t j = i + 1; j < units.size(); ++j, ++k)
                if (k == pair) a = i, b = j;
        const bool one_report = r >= gap_rounds;
        const std::int64_t gap = one_report ? 0 : kGapsUs[(r / 2) % std::size(kGapsUs)];
        if (r % 2 == 1) std::swap(a, b);
        Unit& first = units[a];
        Unit& second = units[b];
        // Several pads: each race on another of their buttons, all of which are the pad's buzzer.
        if (!one_pad) first.button = second.button = static_cast<int>(r % static_cast<std::size_t>(setup.buttons));
        if (!setup.drawing) spin_until(opened_us + kWaitingStartUs);
        std::int64_t t_first = 0, t_second = 0;
        if (one_report) {
            t_first = t_second = pads[0].report((1u << first.button) | (1u << second.button), true);
        } else {
            const std::int64_t start = now_us();
            pads[first.pad].write_report(1u << first.button, true);
            spin_until(start + gap);
            pads[second.pad].write_report(1u << second.button, true);
            if (first.pad == second.pad) {
                const std::vector<std::int64_t> stamps = pads[first.pad].stamps();
                t_first = stamps.size() == 2 ? stamps[0] : 0;
                t_second = stamps.size() == 2 ? stamps[1] : 0;
            } else {
                t_first = pads[first.pad].last_stamp();
                t_second = pads[second.pad].last_stamp();
            }
        }
        std::string buzz[2];
        const bool got = record.next_event("buzz", buzz[0]) && record.next_event("buzz", buzz[1]);
        if (first.pad == second.pad) {
            pads[first.pad].report((1u << first.button) | (1u << second.button), false);
        } else {
            pads[first.pad].report(1u << first.button, false);
            pads[second.pad].report(1u << second.button, false);
        }
        if (!got) {
            std::printf("race %zu: no buzz in the record\n", r);
            return 1;
        }
        ++races;
        const std::int64_t stamped_gap = t_second - t_first;
        bool ok;
        if (stamped_gap == 0) {
            ++ties;
            ok = field(buzz[0], "tie") == "true" && field(buzz[1], "tie") == "true" &&
                 number(buzz[0], "t_us") == t_first && number(buzz[1], "t_us") == t_first;
        } else {
            const Unit& early = stamped_gap > 0 ? first : second;
            ok = field(buzz[0], "tie").empty() && field(buzz[0], "position") == "1" &&
                 number(buzz[0], "contestant") == early.contestant &&
                 number(buzz[0], "t_us") == std::min(t_first, t_second) &&
                 number(buzz[1], "t_us") == std::max(t_first, t_second);
            const std::int64_t g = stamped_gap > 0 ? stamped_gap : -stamped_gap;
            smallest_gap = std::min(smallest_gap, g);
            largest_gap = std::max(largest_gap, g);
        }
        const std::int64_t picture_us = setup.drawing ? picture_presented_after(trace, opened_us) : 0;
        const bool during = picture_us != 0 && std::min(t_first, t_second) < picture_us;
        during_picture += during ? 1 : 0;
        std::printf("%s: contestants %d then %d, asked %.1f ms, stamped %.3f ms apart: %s%s\n",
                    setup.drawing ? "drawing" : "waiting", first.contestant, second.contestant,
                    static_cast<double>(gap) / 1000.0, static_cast<double>(stamped_gap) / 1000.0, ok ? "ok" : "WRONG",
                    during ? " (while the picture was drawn)" : "");
        if (!ok) {
            std::printf("  kernel stamps %lld %lld\n  %s\n  %s\n", static_cast<long long>(t_first),
                        static_cast<long long>(t_second), buzz[0].c_str(), buzz[1].c_str());
            ++wrong;
        }
        host_keys();
        if (!record.next_event("question", line)) {
            std::printf("races: the next question did not open\n");
            return 1;
        }
    }
    std::printf("%s: %d races on %zu pads, %d ties, stamped gaps %.3f to %.3f ms, %d wrong",
                setup.drawing ? "drawing" : "waiting", races, pads.size(), ties,
                static_cast<double>(smallest_gap) / 1000.0, static_cast<double>(largest_gap) / 1000.0, wrong);
    if (setup.drawing) std::printf(", %d pressed while the picture was drawn", during_picture);
    std::printf("\n");
    if (setup.drawing && during_picture == 0) {
        std::printf("no race was pressed while the picture was drawn\n");
        return 1;
    }
    return wrong == 0 ? 0 : 1;
}

}  // namespace rig
