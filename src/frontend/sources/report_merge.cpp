#include "frontend/sources/report_merge.h"

#include <algorithm>

#include "frontend/sources/monotonic_clock.h"

namespace sources {
namespace {

// What a change has touched so far: per device, the buttons changed and whether it came or went.
struct Touched {
    int device;
    std::uint32_t buttons;
    bool came_or_went;
};

bool conflicts(const std::vector<Touched>& touched, const Report& report) {
    for (const Touched& t : touched) {
        if (t.device != report.device) continue;
        if (t.came_or_went || report.kind != ReportKind::Buttons) return true;
        if ((t.buttons & report.changed) != 0) return true;
    }
    return false;
}

void touch(std::vector<Touched>& touched, const Report& report) {
    for (Touched& t : touched)
        if (t.device == report.device) {
            t.buttons |= report.changed;
            t.came_or_went = t.came_or_went || report.kind != ReportKind::Buttons;
            return;
        }
    touched.push_back({report.device, report.changed, report.kind != ReportKind::Buttons});
}

bool joins_by_time(const ReportMerge& merge, std::int64_t first_us, std::int64_t t_us) {
    return t_us == first_us || t_us - first_us < merge.tie_window_us;
}

// Two stamps closer than their combined uncertainty cannot be told apart.
bool joins_by_uncertainty(const Report& first, const Report& report) {
    const std::int64_t both = std::int64_t{first.uncertainty_us} + report.uncertainty_us;
    return both > 0 && report.t_us - first.t_us < both;
}

}  // namespace

void merge_submit(ReportMerge& merge, Report report, std::int64_t arrival_us) {
    if (!stamp_in_range(report.t_us)) return;  // no device made it: its sums and gaps would overflow
    const auto known = merge.devices.find(report.device);
    const ReportMerge::Device before = known == merge.devices.end() ? ReportMerge::Device{} : known->second;
    if (known != merge.devices.end()) report.t_us = std::max(report.t_us, before.t_us);
    switch (report.kind) {
        case ReportKind::Buttons:
            report.changed = report.down ^ before.down;
            if (report.changed == 0) return;
            merge.devices[report.device] = {report.down, report.t_us};
            break;
        case ReportKind::Attached:
            report.changed = report.down ^ before.down;
            merge.devices[report.device] = {report.down, report.t_us};
            break;
        case ReportKind::Flooding:
            if (known == merge.devices.end()) return;
            report.down = before.down;
            report.changed = 0;
            break;
        case ReportKind::Removed:
            if (known == merge.devices.end()) return;
            report.down = 0;
            report.changed = before.down;
            merge.devices.erase(known);
            break;
    }
    ReportMerge::Held held;
    held.due_us = std::min(report.t_us, arrival_us) + merge.settle_us;
    // A converted stamp may lie before another's by up to both uncertainties: held past that too.
    if (merge.decision_delay_us > 0)
        held.due_us =
            std::max(held.due_us, report.t_us + merge.decision_delay_us + 2 * std::int64_t{report.uncertainty_us});
    held.due_us += merge.tie_window_us;
    held.report = std::move(report);
    // After the reports of equal stamp already held: those keep their order of arrival.
    const auto at = std::upper_bound(
        merge.held.begin(), merge.held.end(), held,
        [](const ReportMerge::Held& a, const ReportMerge::Held& b) { return a.report.t_us < b.report.t_us; });
    merge.held.insert(at, std::move(held));
}

std::int64_t merge_next_due_us(const ReportMerge& merge) {
    return merge.held.empty() ? kNever : merge.held.front().due_us;
}

void merge_take_due(ReportMerge& merge, std::int64_t now_us, std::vector<MergedChange>& out) {
    std::vector<Touched> touched;
    while (!merge.held.empty() && now_us >= merge.held.front().due_us) {
        MergedChange change;
        change.t_us = merge.held.front().report.t_us;
        touched.clear();
        std::size_t taken = 0;
        for (; taken < merge.held.size(); ++taken) {
            const Report& report = merge.held[taken].report;
            if (taken > 0) {
                const bool by_time = joins_by_time(merge, change.t_us, report.t_us);
                if (!by_time && !joins_by_uncertainty(change.reports.front(), report)) break;
                if (conflicts(touched, report)) break;
                if (!by_time) change.uncertain_from = std::min(change.uncertain_from, change.reports.size());
            }
            touch(touched, report);
            change.reports.push_back(report);
        }
        merge.held.erase(merge.held.begin(), merge.held.begin() + static_cast<std::ptrdiff_t>(taken));
        out.push_back(std::move(change));
    }
}

}  // namespace sources
