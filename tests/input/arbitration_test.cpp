// Buzz arbitration: the order of single presses, release samples, the full order, ties under each
// Tiebreaker, FirstBuzzCount, and arming.
#include <algorithm>
#include <map>
#include <ostream>
#include <string>

#include "input_fixture.h"

namespace {

using qbtest::change_port;
using qbtest::set_of;
using Buttons = std::vector<int>;

std::uint8_t lines_of(const Buttons& buttons) {
    unsigned lines = pc::kGamePortButtonLines;
    for (int b : buttons) lines &= ~static_cast<unsigned>(ButtonMask[static_cast<std::size_t>(b - 1)]);
    return static_cast<std::uint8_t>(lines);
}

std::vector<int> order() { return {BuzzOrder.begin(), BuzzOrder.begin() + BuzzCount}; }

class ArbitrationTest : public qbtest::InputTest {
protected:
    void SetUp() override {
        qbtest::InputTest::SetUp();
        ASSERT_EQ(arm_all(), 1);
        sample_port();  // the all-up byte, so the first press below is a change
        arbitrate();
    }
    // Records one port state per entry, then runs arbitrate `calls` times.
    static void run(const std::vector<Buttons>& states, int calls) {
        for (const Buttons& s : states) change_port(lines_of(s));
        for (int i = 0; i < calls; ++i) arbitrate();
    }
};

// ---- Single presses, releases, the full order (no ties, so no randomness) ----

struct ArbitrationCase {
    const char* name;
    std::vector<Buttons> states;  // successive port states, each recorded as one sample
    int calls;                    // arbitrate calls after recording them
    std::vector<int> order;       // BuzzOrder[0..BuzzCount)
    std::uint16_t armed;
    std::array<std::uint16_t, 4> first_counts;
    friend void PrintTo(const ArbitrationCase& c, std::ostream* os) { *os << c.name; }
};

class ArbitrationRoadTest : public ArbitrationTest, public ::testing::WithParamInterface<ArbitrationCase> {};

TEST_P(ArbitrationRoadTest, TakesTheSamplesInOrder) {
    const ArbitrationCase& c = GetParam();
    run(c.states, c.calls);
    EXPECT_EQ(order(), c.order);
    EXPECT_EQ(ArmedMask, c.armed);
    EXPECT_EQ(FirstBuzzCount, c.first_counts);
}

INSTANTIATE_TEST_SUITE_P(
    Road, ArbitrationRoadTest,
    ::testing::Values(
        ArbitrationCase{"Button3Alone", {{3}}, 1, {3}, 0x70, {0, 0, 1, 0}},
        ArbitrationCase{"Button1AfterButton3CountsNothing", {{3}, {}, {1}}, 2, {3, 1}, 0x50, {0, 0, 1, 0}},
        ArbitrationCase{"SinglePressesLoopWithinOneCall", {{3}, {3, 1}, {3, 1, 4}}, 1, {3, 1, 4}, 0x10, {0, 0, 1, 0}},
        ArbitrationCase{"HeldButtonPlusNewPressAppendsOnlyTheNew", {{2}, {2, 4}}, 1, {2, 4}, 0xA0, {0, 1, 0, 0}},
        ArbitrationCase{"ReleaseSampleEndsTheCall", {{2}, {}, {4}}, 1, {2}, 0xE0, {0, 1, 0, 0}},
        ArbitrationCase{"NextCallTakesWhatFollowsTheRelease", {{2}, {}, {4}}, 2, {2, 4}, 0xA0, {0, 1, 0, 0}},
        ArbitrationCase{"PressingAgainAfterReleaseIsIgnored", {{1}, {}, {1}}, 3, {1}, 0xD0, {1, 0, 0, 0}},
        ArbitrationCase{"AllFourInTurn", {{4}, {4, 2}, {4, 2, 1}, {4, 2, 1, 3}}, 1, {4, 2, 1, 3}, 0x00, {0, 0, 0, 1}},
        ArbitrationCase{"SamplesAfterTheFourthAreDropped",
                        {{4}, {4, 2}, {4, 2, 1}, {4, 2, 1, 3}, {}, {1}},
                        2,
                        {4, 2, 1, 3},
                        0x00,
                        {0, 0, 0, 1}}),
    qbtest::CaseName{});

TEST_F(ArbitrationTest, FullOrderDropsOneSampleACall) {
    run({{4}, {4, 2}, {4, 2, 1}, {4, 2, 1, 3}}, 1);
    run({{}, {1}, {}}, 2);
    EXPECT_EQ(order(), (std::vector<int>{4, 2, 1, 3}));
    EXPECT_EQ(next_sample(), set_of({}));  // the third is still there
}

TEST_F(ArbitrationTest, DisarmedPressesAreConsumedAndIgnored) {
    disarm_all();
    run({{1}, {}, {3}}, 3);
    EXPECT_EQ(BuzzCount, 0);
    EXPECT_EQ(FirstBuzzCount, (std::array<std::uint16_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(next_sample(), -1);
}

TEST_F(ArbitrationTest, FirstBuzzCountWrapsAtSixteenBits) {
    FirstBuzzCount[0] = 0xFFFF;
    run({{1}}, 1);
    EXPECT_EQ(FirstBuzzCount[0], 0);
}

// ---- Ties with distinct counters ----

struct TieCase {
    const char* name;
    std::int16_t tiebreaker;
    std::array<std::uint16_t, 4> first_counts;
    Buttons pressed;
    std::vector<int> order;
    friend void PrintTo(const TieCase& c, std::ostream* os) { *os << c.name; }
};

class TieTest : public ArbitrationTest, public ::testing::WithParamInterface<TieCase> {};

TEST_P(TieTest, OrdersByTheCounters) {
    const TieCase& c = GetParam();
    Tiebreaker = c.tiebreaker;
    FirstBuzzCount = c.first_counts;
    run({c.pressed}, 1);
    EXPECT_EQ(order(), c.order);
    EXPECT_EQ(FirstBuzzCount, c.first_counts);  // a tie counts nothing, even into an empty order
    std::uint16_t armed = 0xF0;
    for (int b : c.pressed) armed = static_cast<std::uint16_t>(armed & ~ButtonMask[static_cast<std::size_t>(b - 1)]);
    EXPECT_EQ(ArmedMask, armed);
}

INSTANTIATE_TEST_SUITE_P(Ties, TieTest,
                         ::testing::Values(TieCase{"QuickestFirst", 1, {5, 2, 0, 0}, {1, 2}, {1, 2}},
                                           TieCase{"SlowestFirst", 2, {5, 2, 0, 0}, {1, 2}, {2, 1}},
                                           TieCase{"QuickestFirstOfThree", 1, {3, 9, 0, 6}, {1, 2, 4}, {2, 4, 1}},
                                           TieCase{"SlowestFirstOfFour", 2, {7, 1, 4, 2}, {1, 2, 3, 4}, {2, 4, 3, 1}},
                                           // Unsigned: 0x8000 is the greatest counter, not a negative one.
                                           TieCase{"CountersCompareUnsigned", 1, {0x8000, 1, 0, 0}, {1, 2}, {1, 2}}),
                         qbtest::CaseName{});

TEST_F(ArbitrationTest, TieReturnsAndLeavesLaterSamplesForTheNextCall) {
    Tiebreaker = 1;
    FirstBuzzCount = {5, 2, 0, 0};
    run({{1, 2}, {1, 2, 3}}, 1);
    EXPECT_EQ(order(), (std::vector<int>{1, 2}));
    arbitrate();
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(FirstBuzzCount, (std::array<std::uint16_t, 4>{5, 2, 0, 0}));  // order was not empty
}

TEST_F(ArbitrationTest, ButtonHeldSinceArmingTiesWithTheNextPress) {
    Tiebreaker = 2;
    FirstBuzzCount = {0, 0, 4, 1};
    change_port(lines_of({3}));
    EXPECT_EQ(arm_all(), 0);
    run({{3, 4}}, 1);
    EXPECT_EQ(order(), (std::vector<int>{4, 3}));
}

// ---- Ties at random: judged over many draws ----

// Runs the same tie `trials` times and counts each order that came out.
std::map<std::vector<int>, int> tie_outcomes(const Buttons& pressed, int trials) {
    std::map<std::vector<int>, int> seen;
    for (int t = 0; t < trials; ++t) {
        arm_all();
        change_port(lines_of(pressed));
        arbitrate();
        ++seen[order()];
        change_port(lines_of({}));  // released, so the next tie is a change again
    }
    return seen;
}

TEST_F(ArbitrationTest, RandomTieGivesBothOrders) {
    Tiebreaker = 0;
    const auto seen = tie_outcomes({1, 2}, 400);
    ASSERT_EQ(seen.size(), 2u);
    for (const auto& [o, n] : seen) EXPECT_GT(n, 100) << o[0] << "," << o[1];
}

TEST_F(ArbitrationTest, RandomThreeWayTieGivesEveryOrder) {
    Tiebreaker = 0;
    const auto seen = tie_outcomes({1, 3, 4}, 1200);
    EXPECT_EQ(seen.size(), 6u);
    for (const auto& [o, n] : seen) EXPECT_GT(n, 100);
}

// Sixteen exchanges always make an even permutation, so a four-way tie has 12 possible orders,
// but each button still leads equally often.
TEST_F(ArbitrationTest, RandomFourWayTieLetsEachButtonLead) {
    Tiebreaker = 0;
    const auto seen = tie_outcomes({1, 2, 3, 4}, 2400);
    std::map<int, int> leads;
    for (const auto& [o, n] : seen) leads[o[0]] += n;
    EXPECT_EQ(seen.size(), 12u);
    ASSERT_EQ(leads.size(), 4u);
    for (const auto& [button, n] : leads) EXPECT_GT(n, 450) << "button " << button;
}

class EqualCountersTieTest : public ArbitrationTest, public ::testing::WithParamInterface<std::int16_t> {};

TEST_P(EqualCountersTieTest, GiveBothOrders) {
    Tiebreaker = GetParam();
    FirstBuzzCount = {3, 3, 1, 7};
    const auto seen = tie_outcomes({1, 2}, 400);
    EXPECT_EQ(seen.size(), 2u);
    for (const auto& [o, n] : seen) EXPECT_GT(n, 40) << o[0] << "," << o[1];
    EXPECT_EQ(FirstBuzzCount, (std::array<std::uint16_t, 4>{3, 3, 1, 7}));  // worked on copies
}

INSTANTIATE_TEST_SUITE_P(Tiebreakers, EqualCountersTieTest, ::testing::Values(std::int16_t{1}, std::int16_t{2}),
                         [](const auto& case_info) { return case_info.param == 1 ? "QuickestFirst" : "SlowestFirst"; });

// The orders a seeded generator gives a tie: the same seed must always give the same order, as a
// seeded game's ties and every stored script's LOG depend on it. Pinned from the shuffle (16
// exchanges of two different indices, each value * 4 / 32768) of a freshly seeded generator.
struct SeededTie {
    const char* name;
    std::uint32_t seed;
    Buttons pressed;
    Buttons order;
};
void PrintTo(const SeededTie& c, std::ostream* os) { *os << c.name; }

class SeededTieTest : public ArbitrationTest, public ::testing::WithParamInterface<SeededTie> {};

// With Tiebreaker 0, or with every counter equal under 1 and 2, the shuffled order stands.
TEST_P(SeededTieTest, GivesThePinnedOrderUnderEveryTiebreaker) {
    const SeededTie& c = GetParam();
    for (std::int16_t rule : {std::int16_t{0}, std::int16_t{1}, std::int16_t{2}}) {
        Tiebreaker = rule;
        FirstBuzzCount = {4, 4, 4, 4};
        arm_all();
        pc::game_port_push_lines(lines_of(c.pressed));
        sample_port();
        seed_random(c.seed);
        arbitrate();
        EXPECT_EQ(order(), c.order) << "Tiebreaker " << rule;
        change_port(lines_of({}));
    }
}

INSTANTIATE_TEST_SUITE_P(Tiebreakers, SeededTieTest,
                         ::testing::Values(SeededTie{"Seed1", 1, {1, 2, 3, 4}, {4, 3, 2, 1}},
                                           SeededTie{"Seed2", 2, {1, 2, 3, 4}, {4, 1, 3, 2}},
                                           SeededTie{"Seed3", 3, {1, 2, 3, 4}, {3, 4, 1, 2}},
                                           SeededTie{"Seed7", 7, {1, 2, 3, 4}, {4, 2, 1, 3}},
                                           SeededTie{"Seed1000", 1000, {1, 2, 3, 4}, {2, 3, 1, 4}},
                                           // A tie of fewer buttons keeps the shuffle's order of them.
                                           SeededTie{"Seed1Buttons2And4", 1, {2, 4}, {4, 2}},
                                           SeededTie{"Seed1000Buttons2And4", 1000, {2, 4}, {2, 4}},
                                           SeededTie{"Seed3Buttons1And3And4", 3, {1, 3, 4}, {3, 4, 1}}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

// ---- Arming ----

struct ArmCase {
    const char* name;
    Buttons held;
    bool attached;
    std::int16_t arm_result;
    friend void PrintTo(const ArmCase& c, std::ostream* os) { *os << c.name; }
};

class ArmTest : public qbtest::InputTest, public ::testing::WithParamInterface<ArmCase> {};

TEST_P(ArmTest, ArmAllTellsWhetherEveryButtonIsUp) {
    const ArmCase& c = GetParam();
    pc::game_port_set_attached(c.attached);
    pc::game_port_push_lines(lines_of(c.held));
    EXPECT_EQ(arm_all(), c.arm_result);
    EXPECT_EQ(ArmedMask, 0xF0);
}

TEST_P(ArmTest, DisarmAllIsAlwaysOne) {
    const ArmCase& c = GetParam();
    pc::game_port_set_attached(c.attached);
    pc::game_port_push_lines(lines_of(c.held));
    EXPECT_EQ(disarm_all(), 1);
    EXPECT_EQ(ArmedMask, 0);
}

INSTANTIATE_TEST_SUITE_P(Arm, ArmTest,
                         ::testing::Values(ArmCase{"AllUp", {}, true, 1}, ArmCase{"AllUpNoDevice", {}, false, 1},
                                           ArmCase{"Button1Held", {1}, true, 0}, ArmCase{"Button2Held", {2}, true, 0},
                                           ArmCase{"Button3Held", {3}, true, 0}, ArmCase{"Button4Held", {4}, false, 0},
                                           ArmCase{"AllHeld", {1, 2, 3, 4}, true, 0}),
                         qbtest::CaseName{});

TEST_F(ArbitrationTest, ArmAllClearsTheOrderAndTheRing) {
    run({{2}, {2, 3}}, 1);
    change_port(lines_of({}));
    change_port(lines_of({1}));
    EXPECT_EQ(arm_all(), 0);  // button 1 still held
    EXPECT_EQ(BuzzCount, 0);
    EXPECT_EQ(BuzzOrder, (std::array<std::int16_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(next_sample(), -1);
}

TEST_F(ArbitrationTest, PollStepTakesAPressStraightFromThePort) {
    pc::game_port_push_lines(lines_of({4}));
    poll_step();
    EXPECT_EQ(order(), (std::vector<int>{4}));
    EXPECT_EQ(FirstBuzzCount, (std::array<std::uint16_t, 4>{0, 0, 0, 1}));
}

}  // namespace
