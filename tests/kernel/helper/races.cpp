#include "races.h"

#include <unistd.h>
#include <algorithm>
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

struct Unit {  // a button that is one contestant's buzzer
    std::size_t pad;
    int button;
    int contestant;
};

// One pad: its buttons 0-3 are buzzers 1-4. Several: pad k is buzzer k + 1, on any button, so
// each race uses another of its buttons.
std::vector<Unit> buzzer_units(std::size_t pad_count) {
    std::vector<Unit> units;
    const bool one_pad = pad_count == 1;
    for (std::size_t u = 0; u < (one_pad ? 4 : pad_count); ++u)
        units.push_back(one_pad ? Unit{0, static_cast<int>(u), static_cast<int>(u) + 1}
                                : Unit{u, 0, static_cast<int>(u) + 1});
    return units;
}

std::size_t pair_count(std::size_t units) { return units * (units - 1) / 2; }

// Several pads: every pair at every gap in both orders. One pad: the gaps once, with pairs of its
// buttons in turn; then two rounds of one report each follow.
std::size_t gap_rounds(std::size_t units, bool one_pad) {
    return std::size(kGapsUs) * 2 * (one_pad ? 1 : pair_count(units));
}

struct Race {
    Unit first;
    Unit second;
    std::int64_t gap_us;  // asked for between the presses; 0 when both are in one report
    bool one_report;
};

// Round r's race: its pair (each pass over the gaps starts one pair further on), its order (odd
// rounds swap it), its gap, and with several pads the button they press.
Race choose_race(const std::vector<Unit>& units, bool one_pad, int buttons, std::size_t r) {
    const std::size_t pass = r / (std::size(kGapsUs) * 2);
    const std::size_t pair = (r / 2 + pass) % pair_count(units.size());
    std::size_t a = 0, b = 1;
    for (std::size_t k = 0, i = 0; i < units.size(); ++i)
        for (std::size_t j = i + 1; j < units.size(); ++j, ++k)
            if (k == pair) a = i, b = j;
    if (r % 2 == 1) std::swap(a, b);
    Race race{units[a], units[b], 0, r >= gap_rounds(units.size(), one_pad)};
    if (!race.one_report) race.gap_us = kGapsUs[(r / 2) % std::size(kGapsUs)];
    // Several pads: each race on another of their buttons, all of which are the pad's buzzer.
    if (!one_pad) race.first.button = race.second.button = static_cast<int>(r % static_cast<std::size_t>(buttons));
    return race;
}

struct Stamps {  // the kernel's stamps of the two presses
    std::int64_t first = 0;
    std::int64_t second = 0;
};

// The stamps of the two presses just written, read back from the pads' nodes.
Stamps read_stamps(std::vector<Pad>& pads, const Race& race) {
    if (race.first.pad != race.second.pad)
        return {pads[race.first.pad].last_stamp(), pads[race.second.pad].last_stamp()};
    const std::vector<std::int64_t> stamps = pads[race.first.pad].stamps();
    if (stamps.size() != 2) return {};
    return {stamps[0], stamps[1]};
}

// The two presses, the asked-for gap apart, or both in one report.
Stamps press(std::vector<Pad>& pads, const Race& race) {
    if (race.one_report) {
        const std::int64_t t = pads[0].report((1u << race.first.button) | (1u << race.second.button), true);
        return {t, t};
    }
    const std::int64_t start = now_us();
    pads[race.first.pad].write_report(1u << race.first.button, true);
    spin_until(start + race.gap_us);
    pads[race.second.pad].write_report(1u << race.second.button, true);
    return read_stamps(pads, race);
}

void release(std::vector<Pad>& pads, const Race& race) {
    if (race.first.pad == race.second.pad) {
        pads[race.first.pad].report((1u << race.first.button) | (1u << race.second.button), false);
    } else {
        pads[race.first.pad].report(1u << race.first.button, false);
        pads[race.second.pad].report(1u << race.second.button, false);
    }
}

// The record's two buzz lines against the stamps: a tie when the kernel stamped both alike, else
// the earlier press first in line, and each buzz with its press's stamp.
bool judge(const Race& race, const Stamps& t, const std::string (&buzz)[2]) {
    const std::int64_t stamped_gap = t.second - t.first;
    if (stamped_gap == 0)
        return field(buzz[0], "tie") == "true" && field(buzz[1], "tie") == "true" &&
               number(buzz[0], "t_us") == t.first && number(buzz[1], "t_us") == t.first;
    const Unit& early = stamped_gap > 0 ? race.first : race.second;
    return field(buzz[0], "tie").empty() && field(buzz[0], "position") == "1" &&
           number(buzz[0], "contestant") == early.contestant &&
           number(buzz[0], "t_us") == std::min(t.first, t.second) &&
           number(buzz[1], "t_us") == std::max(t.first, t.second);
}

// Whether the earlier press came before the first picture frame presented after the question
// opened.
bool pressed_while_drawn(const RaceSetup& setup, Follower& trace, std::int64_t opened_us, const Stamps& t) {
    const std::int64_t picture_us = setup.drawing ? picture_presented_after(trace, opened_us) : 0;
    return picture_us != 0 && std::min(t.first, t.second) < picture_us;
}

const char* mode_name(const RaceSetup& setup) { return setup.drawing ? "drawing" : "waiting"; }

void print_race(const RaceSetup& setup, const Race& race, const Stamps& t, bool ok, bool during,
                const std::string (&buzz)[2]) {
    std::printf("%s: contestants %d then %d, asked %.1f ms, stamped %.3f ms apart: %s%s\n", mode_name(setup),
                race.first.contestant, race.second.contestant, static_cast<double>(race.gap_us) / 1000.0,
                static_cast<double>(t.second - t.first) / 1000.0, ok ? "ok" : "WRONG",
                during ? " (while the picture was drawn)" : "");
    if (!ok)
        std::printf("  kernel stamps %lld %lld\n  %s\n  %s\n", static_cast<long long>(t.first),
                    static_cast<long long>(t.second), buzz[0].c_str(), buzz[1].c_str());
}

struct Tally {
    int races = 0, wrong = 0, during_picture = 0, ties = 0;
    std::int64_t smallest_gap = 1 << 30, largest_gap = 0;  // of the races that were no tie

    void count(const Stamps& t, bool ok, bool during) {
        ++races;
        const std::int64_t stamped_gap = t.second - t.first;
        if (stamped_gap == 0) {
            ++ties;
        } else {
            const std::int64_t g = stamped_gap > 0 ? stamped_gap : -stamped_gap;
            smallest_gap = std::min(smallest_gap, g);
            largest_gap = std::max(largest_gap, g);
        }
        during_picture += during ? 1 : 0;
        wrong += ok ? 0 : 1;
    }
};

// The summary line; the exit status of the races.
int summarise(const RaceSetup& setup, const Tally& tally, std::size_t pad_count) {
    std::printf("%s: %d races on %zu pads, %d ties, stamped gaps %.3f to %.3f ms, %d wrong", mode_name(setup),
                tally.races, pad_count, tally.ties, static_cast<double>(tally.smallest_gap) / 1000.0,
                static_cast<double>(tally.largest_gap) / 1000.0, tally.wrong);
    if (setup.drawing) std::printf(", %d pressed while the picture was drawn", tally.during_picture);
    std::printf("\n");
    if (setup.drawing && tally.during_picture == 0) {
        std::printf("no race was pressed while the picture was drawn\n");
        return 1;
    }
    return tally.wrong == 0 ? 0 : 1;
}

}  // namespace

int run_races(const RaceSetup& setup, std::vector<Pad>& pads) {
    std::signal(SIGCHLD, SIG_IGN);
    Follower record(setup.record);
    Follower trace(setup.trace);
    const std::vector<Unit> units = buzzer_units(pads.size());
    const bool one_pad = pads.size() == 1;

    std::string line;
    if (!record.next_event("question", line, 60000000)) {
        std::printf("races: no question opened\n");
        return 1;
    }
    Tally tally;
    const std::size_t rounds = gap_rounds(units.size(), one_pad) + (one_pad ? 2 : 0);
    for (std::size_t r = 0; r < rounds; ++r) {
        const std::int64_t opened_us = number(line, "t_us");
        const Race race = choose_race(units, one_pad, setup.buttons, r);
        if (!setup.drawing) spin_until(opened_us + kWaitingStartUs);
        const Stamps stamps = press(pads, race);
        std::string buzz[2];
        const bool got = record.next_event("buzz", buzz[0]) && record.next_event("buzz", buzz[1]);
        release(pads, race);
        if (!got) {
            std::printf("race %zu: no buzz in the record\n", r);
            return 1;
        }
        const bool ok = judge(race, stamps, buzz);
        const bool during = pressed_while_drawn(setup, trace, opened_us, stamps);
        print_race(setup, race, stamps, ok, during, buzz);
        tally.count(stamps, ok, during);
        host_keys();
        if (!record.next_event("question", line)) {
            std::printf("races: the next question did not open\n");
            return 1;
        }
    }
    return summarise(setup, tally, pads.size());
}

}  // namespace rig
