// A phone's clock against the program's (CLOCK_MONOTONIC, microseconds), measured by a continuous
// exchange of four-stamp pings: the server stamps a ping as it sends it (s1), the page stamps it
// as it takes it in (p2) and as it answers (p3), the server stamps the answer's arrival (s4).
// A press stamped on the page is converted through the offset and then bounded by what the server
// saw. Pure state and functions: the server's thread owns each phone's estimator, tests drive it
// with made-up stamps.
//
// With page = program + offset and one-way delays d1 (out) and d2 (back), each exchange says
// p2 - s1 = offset + d1 and p3 - s4 = offset - d2. Over a sliding window the lowest trip each way
// is the one with the least jitter, so the offset is taken from the window's least p2 - s1 and
// greatest p3 - s4: the midpoint of the exchanges with the lowest trips, each direction's jitter
// filtered on its own. On a path as fast one way as the other it is off by about the jitter left
// in those lowest trips; a lopsided path shifts it by half the difference, which no exchange can
// see (at most half the lowest round trip, clock_worst_error_us).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace sources::phones {

// How many exchanges the window keeps: at one a second, long enough to ride out a burst of
// jitter, short enough that the two clocks' drift (some 50 ppm) stays under a millisecond.
inline constexpr std::size_t kClockWindow = 16;
// What a page's stamp may lie by and still count: a press stamped earlier than its arrival less
// the phone's delay bound less this is taken as stamped there.
inline constexpr std::int64_t kJitterToleranceUs = 5000;
// Browsers coarsen their event stamps (to 0.1 ms or 1 ms); a converted stamp is never surer.
inline constexpr std::int64_t kStampResolutionUs = 1000;

// One exchange. s1, s4 on the program's clock; p2, p3 on the page's, all in microseconds.
struct PingSample {
    std::int64_t s1_us = 0;
    std::int64_t p2_us = 0;
    std::int64_t p3_us = 0;
    std::int64_t s4_us = 0;
};

// What one exchange says.
struct PingMeasure {
    std::int64_t out_us = 0;     // p2 - s1: offset + the delay out
    std::int64_t back_us = 0;    // p3 - s4: offset - the delay back
    std::int64_t offset_us = 0;  // their midpoint, as NTP takes one exchange
    std::int64_t round_trip_us = 0;
};

// False for a sample whose stamps cannot be true (the page answered before it was asked, or took
// longer than the whole round trip).
bool sample_valid(const PingSample& sample);
PingMeasure measure(const PingSample& sample);

struct ClockEstimate {
    std::deque<PingMeasure> window;  // the last kClockWindow valid exchanges, oldest first
};

// Takes one exchange in; an impossible one is dropped (false).
bool clock_add(ClockEstimate& clock, const PingSample& sample);
bool clock_known(const ClockEstimate& clock);
// The phone's offset (page = program + offset), from the window's lowest trips each way.
std::int64_t clock_offset_us(const ClockEstimate& clock);
// How sure the offset is on an even path: the jitter the lowest trips may still hold, judged
// from how far the next lowest trip each way lies above the lowest, plus the stamps' resolution.
std::int64_t clock_uncertainty_us(const ClockEstimate& clock);
// The lowest round trip in the window.
std::int64_t clock_best_round_trip_us(const ClockEstimate& clock);
// How far the offset may be off if the path is as lopsided as it can be: half the sum of the
// lowest trips each way.
std::int64_t clock_worst_error_us(const ClockEstimate& clock);
// The longest a message from the phone has been seen to take, one way: the window's highest round
// trip (a one-way trip may take all of it when the delays are lopsided).
std::int64_t clock_delay_bound_us(const ClockEstimate& clock);

// A press as the merge takes it: its stamp on the program's clock and how sure that is.
struct ConvertedStamp {
    std::int64_t t_us = 0;
    // The true moment lies within t_us +- this on a path as fast one way as the other (a lopsided
    // path shifts all of one phone's stamps alike, by up to clock_worst_error_us).
    std::int64_t uncertainty_us = 0;
    bool bounded = false;  // the page's stamp fell outside what the server saw
};

// The page's stamp page_us of a message that arrived at arrival_us, on the program's clock: never
// later than the arrival, never earlier than the arrival less the delay bound and the tolerance.
// With no exchange yet the arrival is all there is.
ConvertedStamp convert_stamp(const ClockEstimate& clock, std::int64_t page_us, std::int64_t arrival_us);

// The merge's rule for phones, as pure functions of its input.
struct HeldPress {
    std::int64_t t_us = 0;  // converted stamp
    std::int64_t uncertainty_us = 0;
};

// When a press stamped t_us may be decided: once every connected phone's delay bound (plus the
// tolerance) has passed since it, so a far phone's earlier press still arrives in time to win.
std::int64_t decision_due_us(std::int64_t t_us, std::span<const std::int64_t> delay_bounds_us);

// Two presses whose stamps are closer than their combined uncertainty: neither can be said first.
bool presses_tie(const HeldPress& a, const HeldPress& b);

// The presses in order, as groups: each group holds the indices of presses that tie with the one
// before them (in stamp order), so a group is one change for the tie-break.
std::vector<std::vector<std::size_t>> order_presses(std::span<const HeldPress> presses);

}  // namespace sources::phones
