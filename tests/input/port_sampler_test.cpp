// The game-port sampler: the ring of changes, its two producers and the tick hook's installation.
#include <cstdio>
#include <ostream>
#include <string>

#include "frontend/script/script.h"
#include "input_fixture.h"
#include "pc/machine.h"

namespace {

using qbtest::change_port;
using qbtest::drain;
using qbtest::lines_pressed;
using qbtest::set_of;

class PortSamplerTest : public qbtest::InputTest {
protected:
    // Change number n of a run of changes: consecutive ones always differ, and change 1 differs
    // from the port's state at start (all up) and from the last value at start (0).
    static std::uint8_t lines_of_change(int n) { return static_cast<std::uint8_t>((n % 16) << 4); }
    static std::int16_t set_of_change(int n) {
        return static_cast<std::int16_t>(~lines_of_change(n) & pc::kGamePortButtonLines);
    }

    // Records changes first..last, one sampling step each.
    static void feed(int first, int last) {
        for (int n = first; n <= last; ++n) change_port(lines_of_change(n));
    }
    static std::vector<std::int16_t> sets_of_changes(int first, int last) {
        std::vector<std::int16_t> out;
        for (int n = first; n <= last; ++n) out.push_back(set_of_change(n));
        return out;
    }
};

// ---- The ring ----

struct RingCase {
    const char* name;
    int read_before;  // changes recorded and consumed first, to move both indices on
    int unread;       // changes then recorded without reading
    int readable;     // how many of the newest of them the ring then hands out
    friend void PrintTo(const RingCase& c, std::ostream* os) { *os << c.name; }
};

class RingTest : public PortSamplerTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(RingTest, HandsOutTheNewestReadableChangesInOrder) {
    const RingCase& c = GetParam();
    feed(1, c.read_before);
    EXPECT_EQ(drain(), sets_of_changes(1, c.read_before));
    const int first = c.read_before + 1;
    const int last = c.read_before + c.unread;
    feed(first, last);
    EXPECT_EQ(drain(), sets_of_changes(last - c.readable + 1, last));
    EXPECT_EQ(next_sample(), -1);
}

INSTANTIATE_TEST_SUITE_P(Ring, RingTest,
                         ::testing::Values(RingCase{"Empty", 0, 0, 0}, RingCase{"One", 0, 1, 1},
                                           RingCase{"NinetyNineUnreadAllKept", 0, 99, 99},
                                           RingCase{"HundredUnreadReadsAsEmpty", 0, 100, 0},
                                           RingCase{"HundredAndOneShowsOnlyTheNewest", 0, 101, 1},
                                           RingCase{"HundredAndFiftyShowsTheNewestFifty", 0, 150, 50},
                                           RingCase{"WriteIndexWrapsFrom99", 98, 1, 1},
                                           RingCase{"BothIndicesWrap", 95, 10, 10},
                                           RingCase{"NinetyNineUnreadAcrossTheWrap", 50, 99, 99},
                                           RingCase{"HundredUnreadAcrossTheWrap", 50, 100, 0}),
                         qbtest::CaseName{});

TEST_F(PortSamplerTest, EqualBytesRecordNothingHoweverOftenSampled) {
    change_port(lines_pressed({2}));
    for (int i = 0; i < 5; ++i) change_port(lines_pressed({2}));
    for (int i = 0; i < 5; ++i) sample_port();
    EXPECT_EQ(drain(), (std::vector<std::int16_t>{set_of({2})}));
}

TEST_F(PortSamplerTest, FirstStepAfterStartRecordsAllUpAsAnEmptySet) {
    sample_port();
    EXPECT_EQ(drain(), (std::vector<std::int16_t>{0}));
}

TEST_F(PortSamplerTest, FirstStepAfterStartRecordsNothingForAZeroByte) {
    change_port(lines_pressed({1, 2, 3, 4}));  // attached, all pressed: the byte is 0
    EXPECT_EQ(next_sample(), -1);
}

TEST_F(PortSamplerTest, ChangeInTheLowBitsAloneIsRecordedWithTheSameSet) {
    change_port(lines_pressed({3}));
    pc::game_port_set_attached(false);  // the axis lines go high
    sample_port();
    pc::game_port_set_attached(true);
    sample_port();
    EXPECT_EQ(drain(), (std::vector<std::int16_t>{set_of({3}), set_of({3}), set_of({3})}));
}

TEST_F(PortSamplerTest, EmptyRingLeavesBothIndicesAlone) {
    EXPECT_EQ(next_sample(), -1);
    EXPECT_EQ(next_sample(), -1);
    change_port(lines_pressed({4}));
    EXPECT_EQ(drain(), (std::vector<std::int16_t>{set_of({4})}));
}

TEST_F(PortSamplerTest, ClearWhileAButtonIsHeldRecordsItOnlyWithTheNextChange) {
    change_port(lines_pressed({2}));
    clear_ring();
    EXPECT_EQ(next_sample(), -1);
    for (int i = 0; i < 3; ++i) sample_port();
    EXPECT_EQ(next_sample(), -1);
    change_port(lines_pressed({2, 4}));
    EXPECT_EQ(drain(), (std::vector<std::int16_t>{set_of({2, 4})}));
}

TEST_F(PortSamplerTest, EachSampleCarriesTheStampOfTheChangeItRecorded) {
    pc::game_port_push_lines(lines_pressed({1}), 1500);
    sample_port();
    // Applied by a read that records nothing new (the same byte): the stamp that counts is the
    // change that made the byte the ring holds.
    pc::game_port_push_lines(lines_pressed({1}), 1800);
    sample_port();
    pc::game_port_push_lines(lines_pressed({1, 3}), 2700);
    timer_hook();  // the tick's producer carries stamps too
    EXPECT_EQ(next_sample(), set_of({1}));
    EXPECT_EQ(sample_stamp_us(), 1500);
    EXPECT_EQ(next_sample(), set_of({1, 3}));
    EXPECT_EQ(sample_stamp_us(), 2700);
    EXPECT_EQ(next_sample(), -1);
    EXPECT_EQ(sample_stamp_us(), 2700);  // an empty ring leaves the last one
}

// ---- The tick hook ----

int g_previous_calls = 0;
std::int16_t g_seen_by_previous = -2;
void previous_handler() {
    ++g_previous_calls;
    g_seen_by_previous = next_sample();
}
void other_handler() {}

class TickHookTest : public PortSamplerTest {
protected:
    void SetUp() override {
        PortSamplerTest::SetUp();
        g_previous_calls = 0;
        g_seen_by_previous = -2;
        pc::set_tick_vector(&previous_handler);
    }
};

TEST_F(TickHookTest, InstallAtEveryQuestionKeepsTheFirstPreviousHandler) {
    install_sampler();
    pc::set_tick_vector(&other_handler);  // someone else took the tick meanwhile
    install_sampler();
    EXPECT_EQ(pc::get_tick_vector(), &timer_hook);
    pc::run_tick();
    EXPECT_EQ(g_previous_calls, 1);  // chained once, not to itself
    remove_sampler();
    EXPECT_EQ(pc::get_tick_vector(), &previous_handler);
    remove_sampler();
    EXPECT_EQ(pc::get_tick_vector(), &previous_handler);
}

// Registered before the install, so it runs after remove_sampler at exit.
void report_vector_at_exit() {
    std::fputs(pc::get_tick_vector() == &previous_handler ? "tick given back\n" : "tick kept\n", stderr);
}

TEST_F(TickHookTest, ProgramExitGivesTheTickBack) {
    EXPECT_EXIT(
        {
            pc::at_exit(report_vector_at_exit);
            install_sampler();
            install_sampler();
            pc::exit_program(0);
        },
        ::testing::ExitedWithCode(0), "tick given back");
}

TEST_F(TickHookTest, RemoveBeforeAnyInstallLeavesTheVector) {
    remove_sampler();
    EXPECT_EQ(pc::get_tick_vector(), &previous_handler);
}

TEST_F(TickHookTest, SamplesBeforeChaining) {
    install_sampler();
    pc::game_port_push_lines(lines_pressed({1}));
    pc::run_tick();
    EXPECT_EQ(g_seen_by_previous, set_of({1}));
}

TEST_F(TickHookTest, KeepsThePlatformTickCounting) {
    pc::set_tick_vector(&pc::platform_tick_handler);
    install_sampler();
    const std::uint32_t before = pc::bios_tick_count();
    pc::run_tick();
    pc::run_tick();
    EXPECT_EQ(pc::bios_tick_count() - before, 2u);
}

TEST_F(TickHookTest, VirtualClockRecordsAPressWithinOneTick) {
    pc::set_tick_vector(&pc::platform_tick_handler);
    sample_port();
    drain();
    install_sampler();
    pc::game_port_push_lines(lines_pressed({3}));
    script::advance_ms(55);  // the first tick falls at 54.925 ms
    EXPECT_EQ(drain(), (std::vector<std::int16_t>{set_of({3})}));
}

// A tick that falls while a main-line step is reading the port must not record ahead of it.
TEST_F(TickHookTest, TickDuringAMainLineStepIsHeldOff) {
    pc::set_tick_vector(&pc::platform_tick_handler);
    pc::game_port_read();
    pc::game_port_read();  // the query now remembers all up, so the next read yields 1 ms
    install_sampler();
    script::Script sc;
    script::Event press;
    press.time_ms = 55;  // with the first tick
    press.kind = script::EventKind::Press;
    press.button = 1;
    sc.events.push_back(press);
    script::load(sc);
    script::advance_ms(54 - script::now_ms());
    sample_port();  // reads all up, then yields into the press and the tick
    sample_port();
    EXPECT_EQ(drain(), (std::vector<std::int16_t>{0, set_of({1})}));
}

}  // namespace
