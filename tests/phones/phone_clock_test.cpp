// The phone clock on a fake network: a page whose clock runs at a known offset from the program's,
// pings that take made-up one-way delays, and presses whose true moments are known.
#include "frontend/sources/phones/phone_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using sources::phones::ClockEstimate;
using sources::phones::HeldPress;

constexpr std::int64_t kMs = 1000;
constexpr std::int64_t kPageOffsetUs = 7'654'321'000;  // page clock = program clock + this

// A link between the program and one page: each one-way trip takes base plus a uniform jitter in
// [0, jitter], drawn from a seeded generator so a failure repeats.
struct FakeLink {
    std::int64_t out_us = 0;   // program -> page base delay
    std::int64_t back_us = 0;  // page -> program base delay
    std::int64_t jitter_us = 0;
    std::mt19937_64 random{42};
    std::int64_t now_us = 1'000'000;  // program clock

    std::int64_t jitter() {
        if (jitter_us == 0) return 0;
        return std::uniform_int_distribution<std::int64_t>(0, jitter_us)(random);
    }
    // One exchange, starting at now; the page takes 300 us to answer.
    sources::phones::PingSample exchange() {
        sources::phones::PingSample s;
        s.s1_us = now_us;
        const std::int64_t at_page = now_us + out_us + jitter();
        s.p2_us = at_page + kPageOffsetUs;
        s.p3_us = s.p2_us + 300;
        s.s4_us = at_page + 300 + back_us + jitter();
        now_us += 1'000'000;
        return s;
    }
    // A press made at true program time t: its page stamp and its arrival.
    std::pair<std::int64_t, std::int64_t> press(std::int64_t t_us) {
        return {t_us + kPageOffsetUs, t_us + back_us + jitter()};
    }
};

ClockEstimate settled(FakeLink& link, int exchanges = 20) {
    ClockEstimate clock;
    for (int i = 0; i < exchanges; ++i) EXPECT_TRUE(sources::phones::clock_add(clock, link.exchange()));
    return clock;
}

struct LinkCase {
    const char* name;
    std::int64_t out_us, back_us, jitter_us;
};

class PhoneClockLinks : public testing::TestWithParam<LinkCase> {};

// Whatever the jitter, every converted press of a phone on an even path lies within its stated
// uncertainty of the truth, and never after its arrival.
TEST_P(PhoneClockLinks, ConvertedPressesLieWithinTheirUncertainty) {
    const LinkCase& c = GetParam();
    FakeLink link{c.out_us, c.back_us, c.jitter_us};
    const ClockEstimate clock = settled(link);
    for (int i = 0; i < 200; ++i) {
        const std::int64_t truth_us = link.now_us + (std::int64_t{i} * 7919);
        const auto [page_us, arrival_us] = link.press(truth_us);
        const sources::phones::ConvertedStamp stamp = sources::phones::convert_stamp(clock, page_us, arrival_us);
        EXPECT_FALSE(stamp.bounded) << c.name;
        EXPECT_LE(stamp.t_us, arrival_us) << c.name;
        EXPECT_LE(std::abs(stamp.t_us - truth_us), stamp.uncertainty_us) << c.name << " press " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Delays, PhoneClockLinks,
                         testing::Values(LinkCase{"near", 2 * kMs, 2 * kMs, 0}, LinkCase{"far", 60 * kMs, 60 * kMs, 0},
                                         LinkCase{"far, jitter 15", 60 * kMs, 60 * kMs, 30 * kMs},
                                         LinkCase{"near, jitter 15", 5 * kMs, 5 * kMs, 30 * kMs}),
                         [](const auto& param) { return "case" + std::to_string(param.index); });

// A lopsided path cannot be told from an offset: the estimate is off by half the difference of the
// two directions, within the worst case the clock states, and stamps stay in order.
TEST(PhoneClock, ALopsidedPathShiftsTheOffsetByHalfItsDifference) {
    struct Case {
        std::int64_t out_us, back_us;
    };
    for (const Case& c : {Case{40 * kMs, 10 * kMs}, Case{5 * kMs, 60 * kMs}, Case{0, 30 * kMs}}) {
        FakeLink link{c.out_us, c.back_us, 0};
        const ClockEstimate clock = settled(link);
        EXPECT_EQ(sources::phones::clock_offset_us(clock) - kPageOffsetUs, (c.out_us - c.back_us) / 2) << c.out_us;
        EXPECT_LE(std::abs(sources::phones::clock_offset_us(clock) - kPageOffsetUs),
                  sources::phones::clock_worst_error_us(clock));
        const auto [first_page, first_arrival] = link.press(link.now_us);
        const auto [later_page, later_arrival] = link.press(link.now_us + 2 * kMs);
        const sources::phones::ConvertedStamp first = sources::phones::convert_stamp(clock, first_page, first_arrival);
        const sources::phones::ConvertedStamp later = sources::phones::convert_stamp(clock, later_page, later_arrival);
        EXPECT_EQ(later.t_us - first.t_us, 2 * kMs) << c.out_us;
    }
}

// Jitter only ever adds delay, so the exchanges with the lowest round trips are the truest: with
// up to 40 ms of jitter each way the offset is still within a few milliseconds, and the delay
// bound covers the slowest trip seen.
TEST(PhoneClock, TheLowestRoundTripsAreTrustedUnderJitter) {
    FakeLink link{5 * kMs, 5 * kMs, 40 * kMs};
    ClockEstimate clock;
    std::int64_t slowest_us = 0;
    for (std::size_t i = 0; i < sources::phones::kClockWindow; ++i) {
        const sources::phones::PingSample s = link.exchange();
        ASSERT_TRUE(sources::phones::clock_add(clock, s));
        slowest_us = std::max(slowest_us, sources::phones::measure(s).round_trip_us);
    }
    EXPECT_LE(std::abs(sources::phones::clock_offset_us(clock) - kPageOffsetUs), 10 * kMs);
    EXPECT_EQ(sources::phones::clock_delay_bound_us(clock), slowest_us);
    EXPECT_LT(sources::phones::clock_best_round_trip_us(clock), slowest_us);
}

// The window slides: after the network gets slower its old fast exchanges fall out.
TEST(PhoneClock, TheWindowForgetsOldExchanges) {
    FakeLink link{1 * kMs, 1 * kMs, 0};
    ClockEstimate clock = settled(link);
    EXPECT_EQ(sources::phones::clock_best_round_trip_us(clock), 2 * kMs);
    link.out_us = link.back_us = 30 * kMs;
    for (std::size_t i = 0; i < sources::phones::kClockWindow; ++i) sources::phones::clock_add(clock, link.exchange());
    EXPECT_EQ(sources::phones::clock_best_round_trip_us(clock), 60 * kMs);
    EXPECT_EQ(clock.window.size(), sources::phones::kClockWindow);
}

TEST(PhoneClock, ImpossibleExchangesAreDropped) {
    ClockEstimate clock;
    // The page answered before it was asked; it held the ping longer than the round trip; the
    // answer came back before the ping left.
    for (const sources::phones::PingSample& s :
         {sources::phones::PingSample{1000, 500, 400, 2000}, sources::phones::PingSample{1000, 0, 5000, 2000},
          sources::phones::PingSample{3000, 0, 0, 2000}})
        EXPECT_FALSE(sources::phones::clock_add(clock, s));
    EXPECT_FALSE(sources::phones::clock_known(clock));
}

// A page that lies about its stamps gains at most the tolerance over the earliest moment its press
// could truly have been sent, and never a stamp after its arrival.
TEST(PhoneClock, APageThatLiesIsBoundedByWhatTheServerSaw) {
    FakeLink link{10 * kMs, 10 * kMs, 6 * kMs};
    const ClockEstimate clock = settled(link);
    const std::int64_t bound_us = sources::phones::clock_delay_bound_us(clock);
    const std::int64_t arrival_us = link.now_us + 500 * kMs;
    struct Lie {
        const char* what;
        std::int64_t claimed_program_us;
        std::int64_t expected_us;
    };
    const std::array<Lie, 3> lies{{
        {"a second early", arrival_us - 1000 * kMs, arrival_us - bound_us - sources::phones::kJitterToleranceUs},
        {"in the future", arrival_us + 200 * kMs, arrival_us},
        {"far in the past", -9'000'000'000, arrival_us - bound_us - sources::phones::kJitterToleranceUs},
    }};
    for (const Lie& lie : lies) {
        const sources::phones::ConvertedStamp stamp =
            sources::phones::convert_stamp(clock, lie.claimed_program_us + kPageOffsetUs, arrival_us);
        EXPECT_TRUE(stamp.bounded) << lie.what;
        EXPECT_EQ(stamp.t_us, lie.expected_us) << lie.what;
        EXPECT_GE(stamp.uncertainty_us, bound_us) << lie.what;
    }
}

TEST(PhoneClock, WithoutAnExchangeTheArrivalIsTheStamp) {
    const ClockEstimate clock;
    const sources::phones::ConvertedStamp stamp = sources::phones::convert_stamp(clock, 123, 5'000'000);
    EXPECT_EQ(stamp.t_us, 5'000'000);
    EXPECT_GT(stamp.uncertainty_us, 0);
}

// Phone A is 60 ms away, phone B 5 ms away with jitter; A presses 20 ms before B. B's press
// arrives first, but the decision waits for A's delay bound, by when A's press is in and ordered
// first.
TEST(PhoneDecision, TheDecisionWaitsForTheSlowestPhone) {
    for (int race = 0; race < 50; ++race) {
        FakeLink far{60 * kMs, 60 * kMs, 0, std::mt19937_64(static_cast<std::uint64_t>(race))};
        FakeLink near{5 * kMs, 5 * kMs, 30 * kMs, std::mt19937_64(static_cast<std::uint64_t>(1000 + race))};
        const ClockEstimate far_clock = settled(far);
        const ClockEstimate near_clock = settled(near);
        near.now_us = far.now_us;
        const std::int64_t a_true = far.now_us + 100 * kMs;
        const std::int64_t b_true = a_true + 20 * kMs;
        const auto [a_page, a_arrival] = far.press(a_true);
        const auto [b_page, b_arrival] = near.press(b_true);
        ASSERT_LT(b_arrival, a_arrival);
        const sources::phones::ConvertedStamp b = sources::phones::convert_stamp(near_clock, b_page, b_arrival);
        const std::array<std::int64_t, 2> bounds{sources::phones::clock_delay_bound_us(far_clock),
                                                 sources::phones::clock_delay_bound_us(near_clock)};
        // B alone is not decided before A's press has come in.
        EXPECT_GT(sources::phones::decision_due_us(b.t_us, bounds), a_arrival) << "race " << race;
        const sources::phones::ConvertedStamp a = sources::phones::convert_stamp(far_clock, a_page, a_arrival);
        const std::array<HeldPress, 2> held{{{b.t_us, b.uncertainty_us}, {a.t_us, a.uncertainty_us}}};
        const auto groups = sources::phones::order_presses(held);
        ASSERT_EQ(groups.size(), 2u) << "race " << race << ": A " << a.t_us - a_true << " +- " << a.uncertainty_us
                                     << ", B " << b.t_us - b_true << " +- " << b.uncertainty_us;
        EXPECT_EQ(groups[0], std::vector<std::size_t>{1}) << "race " << race;
    }
}

TEST(PhoneDecision, NoPhonesNoWait) {
    EXPECT_EQ(sources::phones::decision_due_us(5000, {}), 5000);
    const std::array<std::int64_t, 3> bounds{10 * kMs, 120 * kMs, 0};
    EXPECT_EQ(sources::phones::decision_due_us(5000, bounds), 5000 + 120 * kMs + sources::phones::kJitterToleranceUs);
}

TEST(PhoneDecision, PressesCloserThanTheirUncertaintyTie) {
    struct Case {
        HeldPress a, b;
        bool tie;
    };
    for (const Case& c : {Case{{0, 3 * kMs}, {1 * kMs, 3 * kMs}, true}, Case{{0, 3 * kMs}, {6 * kMs, 3 * kMs}, false},
                          Case{{0, 3 * kMs}, {5999, 3 * kMs}, true}, Case{{10 * kMs, 0}, {0, 10 * kMs}, false},
                          Case{{0, 0}, {0, 0}, false}})
        EXPECT_EQ(sources::phones::presses_tie(c.a, c.b), c.tie) << c.a.t_us << " " << c.b.t_us;
}

// A chain of presses each within the uncertainty of the one before is one group; a clear gap
// starts the next. Input order does not matter.
TEST(PhoneDecision, TiesGroupInStampOrder) {
    const std::array<HeldPress, 4> presses{{{30 * kMs, 1 * kMs}, {0, 2 * kMs}, {3 * kMs, 2 * kMs}, {5 * kMs, 1 * kMs}}};
    const auto groups = sources::phones::order_presses(presses);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0], (std::vector<std::size_t>{1, 2, 3}));
    EXPECT_EQ(groups[1], std::vector<std::size_t>{0});
}

}  // namespace
