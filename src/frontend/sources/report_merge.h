// The time-ordered merge of every buzzer device's reports. Pure state and functions, run by the
// input thread (tests drive it with made-up times).
//
// Each report is held for a settle window after its time stamp, so that a report stamped earlier
// but read later (another device's, or one the main line took in) still goes first; then the
// held reports go out in time-stamp order, as changes of the game port. One change holds:
//   - the reports with equal stamps (one report of a multi-button device is already one), and
//   - with a tie window of W > 0, every report stamped less than W after the change's first,
// so the game's arbitration sees them in one sample: a tie. A change never holds two changes of
// one button (a tap shorter than the tie window stays a press and a release), and a report that
// cannot join ends the change: later reports wait for the next one, so order is kept.
//
// A report that arrives after its settle window has passed goes out with the next change: the
// window is the limit of how late a report may be read and still be ordered by its stamp.
// One device's reports keep the order they came in (each gives the device's whole state): a
// report stamped before its device's previous one is taken as stamped with that one's time.
//
// Reports whose stamps were converted from another clock (phones) may arrive long after them and
// may be off by their uncertainty (Report::uncertainty_us):
//   - with a decision delay D > 0 (the slowest phone's delay bound), every report is also held
//     until D after its stamp, so a far phone's earlier press still goes first; and
//   - a report stamped less than the change's first report's uncertainty plus its own after it
//     joins the change (a tie): neither can be said first. MergedChange::uncertain_from says
//     which reports joined that way.
#pragma once

#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "frontend/sources/source.h"

namespace sources {

inline constexpr std::int64_t kDefaultSettleUs = 2000;
inline constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

struct MergedChange {
    std::int64_t t_us = 0;        // the stamp of its first report
    std::vector<Report> reports;  // in stamp order
    // The reports from this index on joined only because the stamps' uncertainties overlap.
    std::size_t uncertain_from = static_cast<std::size_t>(-1);
};

struct ReportMerge {
    std::int64_t settle_us = kDefaultSettleUs;
    std::int64_t tie_window_us = 0;
    std::int64_t decision_delay_us = 0;  // set before each report taken in

    struct Held {
        Report report;
        std::int64_t due_us = 0;
    };
    std::vector<Held> held;  // by stamp, then by arrival
    struct Device {
        std::uint32_t down = 0;  // the buttons as queued last
        std::int64_t t_us = 0;   // the stamp queued last
    };
    std::unordered_map<int, Device> devices;  // each known device
};

// Takes a report that arrived at arrival_us. A button report that changes nothing is dropped, as
// is a removal of a device never attached and a report stamped outside the clock's range
// (monotonic_clock.h).
void merge_submit(ReportMerge& merge, Report report, std::int64_t arrival_us);

// When the first held report falls due (kNever when none is held).
std::int64_t merge_next_due_us(const ReportMerge& merge);

// Appends to out, in order, every change due at now_us.
void merge_take_due(ReportMerge& merge, std::int64_t now_us, std::vector<MergedChange>& out);

}  // namespace sources
