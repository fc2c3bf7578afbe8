#include "frontend/sources/phones/phone_clock.h"

#include <algorithm>
#include <functional>

namespace sources::phones {
namespace {

// (a + b) / 2 rounded towards minus infinity, without overflow for stamps of either sign.
std::int64_t midpoint(std::int64_t a, std::int64_t b) { return a / 2 + b / 2 + ((a % 2 + b % 2) >> 1); }

}  // namespace

bool sample_valid(const PingSample& s) {
    const std::int64_t round = s.s4_us - s.s1_us;
    const std::int64_t held = s.p3_us - s.p2_us;
    return round >= 0 && held >= 0 && held <= round;
}

PingMeasure measure(const PingSample& s) {
    PingMeasure m;
    m.out_us = s.p2_us - s.s1_us;
    m.back_us = s.p3_us - s.s4_us;
    m.round_trip_us = m.out_us - m.back_us;
    m.offset_us = midpoint(m.out_us, m.back_us);
    return m;
}

bool clock_add(ClockEstimate& clock, const PingSample& sample) {
    if (!sample_valid(sample)) return false;
    clock.window.push_back(measure(sample));
    while (clock.window.size() > kClockWindow) clock.window.pop_front();
    return true;
}

bool clock_known(const ClockEstimate& clock) { return !clock.window.empty(); }

namespace {

// The lowest trips each way: the least and next least out_us, the greatest and next greatest
// back_us (the next ones equal the first with one exchange).
struct LowestTrips {
    std::int64_t out_us = 0, next_out_us = 0;
    std::int64_t back_us = 0, next_back_us = 0;
};

LowestTrips lowest_trips(const ClockEstimate& clock) {
    std::vector<std::int64_t> outs;
    std::vector<std::int64_t> backs;
    for (const PingMeasure& m : clock.window) {
        outs.push_back(m.out_us);
        backs.push_back(m.back_us);
    }
    std::sort(outs.begin(), outs.end());
    std::sort(backs.begin(), backs.end(), std::greater<>());
    const std::size_t next = outs.size() > 1 ? 1 : 0;
    return {outs[0], outs[next], backs[0], backs[next]};
}

}  // namespace

std::int64_t clock_offset_us(const ClockEstimate& clock) {
    if (clock.window.empty()) return 0;
    const LowestTrips t = lowest_trips(clock);
    return midpoint(t.out_us, t.back_us);
}

std::int64_t clock_uncertainty_us(const ClockEstimate& clock) {
    if (clock.window.size() < 2) return clock_worst_error_us(clock) + kStampResolutionUs;
    // The gap from the lowest trip to the next is about as large as the jitter left in the lowest
    // (for jitter spread evenly, both average its range over the window's size plus one); twice
    // the gaps, each way, covers it.
    const LowestTrips t = lowest_trips(clock);
    return (t.next_out_us - t.out_us) + (t.back_us - t.next_back_us) + kStampResolutionUs;
}

std::int64_t clock_worst_error_us(const ClockEstimate& clock) {
    if (clock.window.empty()) return 0;
    const LowestTrips t = lowest_trips(clock);
    return (t.out_us - t.back_us) / 2;
}

std::int64_t clock_best_round_trip_us(const ClockEstimate& clock) {
    std::int64_t best = 0;
    bool first = true;
    for (const PingMeasure& m : clock.window) {
        if (first || m.round_trip_us < best) best = m.round_trip_us;
        first = false;
    }
    return best;
}

std::int64_t clock_delay_bound_us(const ClockEstimate& clock) {
    std::int64_t bound = 0;
    for (const PingMeasure& m : clock.window) bound = std::max(bound, m.round_trip_us);
    return bound;
}

ConvertedStamp convert_stamp(const ClockEstimate& clock, std::int64_t page_us, std::int64_t arrival_us) {
    ConvertedStamp out;
    if (!clock_known(clock)) {
        out.t_us = arrival_us;
        out.uncertainty_us = kJitterToleranceUs;
        return out;
    }
    const std::int64_t earliest_us = arrival_us - clock_delay_bound_us(clock) - kJitterToleranceUs;
    out.t_us = page_us - clock_offset_us(clock);
    out.uncertainty_us = clock_uncertainty_us(clock);
    if (out.t_us > arrival_us || out.t_us < earliest_us) {
        // The page's stamp cannot be true: all that is known is that the press was made between
        // the earliest it could have been sent and its arrival.
        out.t_us = std::clamp(out.t_us, earliest_us, arrival_us);
        out.uncertainty_us = std::max(out.uncertainty_us, arrival_us - earliest_us);
        out.bounded = true;
    }
    return out;
}

std::int64_t decision_due_us(std::int64_t t_us, std::span<const std::int64_t> delay_bounds_us) {
    std::int64_t wait_us = 0;
    for (const std::int64_t bound : delay_bounds_us) wait_us = std::max(wait_us, bound);
    return t_us + (delay_bounds_us.empty() ? 0 : wait_us + kJitterToleranceUs);
}

bool presses_tie(const HeldPress& a, const HeldPress& b) {
    const std::int64_t gap = a.t_us > b.t_us ? a.t_us - b.t_us : b.t_us - a.t_us;
    return gap < a.uncertainty_us + b.uncertainty_us;
}

std::vector<std::vector<std::size_t>> order_presses(std::span<const HeldPress> presses) {
    std::vector<std::size_t> order(presses.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return presses[a].t_us < presses[b].t_us; });
    std::vector<std::vector<std::size_t>> groups;
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k == 0 || !presses_tie(presses[order[k - 1]], presses[order[k]])) groups.emplace_back();
        groups.back().push_back(order[k]);
    }
    return groups;
}

}  // namespace sources::phones
