// The tick hook on its own thread against the main line: every change recorded once, in order.
#include <atomic>
#include <chrono>
#include <ostream>
#include <thread>

#include "input_fixture.h"

namespace {

constexpr int kChanges = 20000;
// How far the producer may run ahead of the consumer: well inside the ring's 99 unread samples.
constexpr int kMaxAhead = 40;

// Change n of the run (from 1): consecutive changes differ, and change 1 differs from all up.
std::uint8_t lines_of_change(int n) { return static_cast<std::uint8_t>((n % 16) << 4); }
std::int16_t set_of_change(int n) { return static_cast<std::int16_t>(~lines_of_change(n) & pc::kGamePortButtonLines); }

struct ConcurrencyCase {
    const char* name;
    bool main_line_samples;  // the main line runs its own sampling steps besides draining
    friend void PrintTo(const ConcurrencyCase& c, std::ostream* os) { *os << c.name; }
};

class SamplerConcurrencyTest : public qbtest::InputTest, public ::testing::WithParamInterface<ConcurrencyCase> {};

TEST_P(SamplerConcurrencyTest, RecordsEveryChangeOnceInOrder) {
    sample_port();  // the all-up byte, so that change 1 is a change
    qbtest::drain();
    install_sampler();

    std::atomic<int> consumed{0};
    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (int n = 1; n <= kChanges; ++n) {
            // The port changes only while few samples are unread, so none may be lost.
            while (n - consumed.load(std::memory_order_acquire) > kMaxAhead) pc::run_tick();
            pc::game_port_push_lines(lines_of_change(n));
            pc::run_tick();
        }
        while (!done.load(std::memory_order_acquire)) pc::run_tick();
    });

    std::vector<std::int16_t> got;
    got.reserve(kChanges);
    const bool main_samples = GetParam().main_line_samples;
    while (static_cast<int>(got.size()) < kChanges) {
        if (main_samples) sample_port();
        for (std::int16_t s = next_sample(); s != -1; s = next_sample()) got.push_back(s);
        consumed.store(static_cast<int>(got.size()), std::memory_order_release);
        if (!main_samples) std::this_thread::yield();
    }
    done.store(true, std::memory_order_release);
    producer.join();
    remove_sampler();

    // Equal sequences: nothing twice, nothing out of order, nothing lost.
    ASSERT_EQ(got.size(), static_cast<std::size_t>(kChanges));
    for (int n = 1; n <= kChanges; ++n)
        ASSERT_EQ(got[static_cast<std::size_t>(n - 1)], set_of_change(n)) << "change " << n;
    EXPECT_EQ(next_sample(), -1);
}

INSTANTIATE_TEST_SUITE_P(Producers, SamplerConcurrencyTest,
                         ::testing::Values(ConcurrencyCase{"HookAlone", false},
                                           ConcurrencyCase{"HookAndMainLine", true}),
                         qbtest::CaseName{});

// The program's own tick source: a real-time thread running the installed handler.
class TickThreadTest : public qbtest::InputTest {};

TEST_F(TickThreadTest, RecordsAPressFromTheRealTick) {
    sample_port();
    qbtest::drain();
    install_sampler();
    pc::start_tick_thread();
    pc::start_tick_thread();  // a second start keeps the one thread
    pc::game_port_push_lines(qbtest::lines_pressed({2}));
    // Only the hook samples here; the deadline is there only so that a fault cannot hang the run.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::int16_t got = next_sample();
    while (got == -1 && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        got = next_sample();
    }
    pc::stop_tick_thread();
    pc::stop_tick_thread();
    remove_sampler();
    EXPECT_EQ(got, qbtest::set_of({2}));
}

}  // namespace
