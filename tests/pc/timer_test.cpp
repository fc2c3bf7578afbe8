// The tick thread: it calls the installed handler on its rhythm while the main line goes on, and
// sleeps while the main line waits (pc::hold_ticks).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "pc/timer.h"

namespace {

using namespace std::chrono_literals;

std::atomic<int> g_ticks{0};
void count_tick() { g_ticks.fetch_add(1); }

// Whether the handler has run at least n times within limit.
bool ticks_reach(int n, std::chrono::milliseconds limit) {
    for (const auto until = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < until;) {
        if (g_ticks.load() >= n) return true;
        std::this_thread::sleep_for(5ms);
    }
    return g_ticks.load() >= n;
}

class TickThread : public ::testing::Test {
protected:
    void SetUp() override {
        g_ticks.store(0);
        pc::set_tick_vector(count_tick);
    }
    void TearDown() override {
        pc::hold_ticks(false);
        pc::stop_tick_thread();
        pc::set_tick_vector(&pc::platform_tick_handler);
    }
};

TEST_F(TickThread, SleepsWhileTheMainLineWaitsAndTicksAgainOnceItGoesOn) {
    pc::start_tick_thread();
    ASSERT_TRUE(ticks_reach(2, 2s)) << "ticks while the main line goes on";
    pc::hold_ticks(true);
    std::this_thread::sleep_for(120ms);  // past a tick that was running as the hold came
    const int held_at = g_ticks.load();
    std::this_thread::sleep_for(300ms);  // five ticks' time
    EXPECT_EQ(g_ticks.load(), held_at) << "no tick while held";
    pc::hold_ticks(true);  // a second hold changes nothing
    pc::hold_ticks(false);
    EXPECT_TRUE(ticks_reach(held_at + 2, 2s)) << "the rhythm again once released";
}

TEST_F(TickThread, StopsWhileHeldAndStartsUnheld) {
    pc::start_tick_thread();
    pc::hold_ticks(true);
    pc::stop_tick_thread();  // returns: the held thread sees the stop
    const int stopped_at = g_ticks.load();
    pc::start_tick_thread();  // a new run starts unheld, whatever the hold was
    EXPECT_TRUE(ticks_reach(stopped_at + 2, 2s));
}

}  // namespace
