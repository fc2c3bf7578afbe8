#include "pc/timer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace pc {
namespace {
std::atomic<TickHandler> g_vector{&platform_tick_handler};
std::atomic<std::uint32_t> g_bios_ticks{0};

std::mutex g_thread_mutex;
std::condition_variable g_thread_wake;
bool g_thread_stop = false;
bool g_thread_held = false;  // the main line waits (hold_ticks)
std::thread g_thread;

using Clock = std::chrono::steady_clock;

// The time of tick number `ticks` after start: deadlines from the start, so the rate does not
// drift with the handler's own time.
Clock::time_point tick_due(Clock::time_point start, std::uint64_t ticks) {
    return start + std::chrono::microseconds(static_cast<std::int64_t>(static_cast<double>(ticks) * kTickMs * 1000.0));
}

// The number of the last tick due at or before now.
std::uint64_t ticks_due(Clock::time_point start, Clock::time_point now) {
    const auto elapsed_us = std::chrono::duration_cast<std::chrono::microseconds>(now - start).count();
    return static_cast<std::uint64_t>(static_cast<double>(elapsed_us) / (kTickMs * 1000.0));
}

void tick_loop() {
    const auto start = Clock::now();
    std::uint64_t ticks = 0;
    std::unique_lock lock(g_thread_mutex);
    while (!g_thread_stop) {
        if (g_thread_held) {
            g_thread_wake.wait(lock, [] { return g_thread_stop || !g_thread_held; });
            ticks = ticks_due(start, Clock::now());
            continue;
        }
        ++ticks;
        // A hold taken meanwhile is seen at the deadline (holding wakes nobody): that tick is
        // skipped, and the thread sleeps until the main line goes on.
        if (g_thread_wake.wait_until(lock, tick_due(start, ticks), [] { return g_thread_stop || g_thread_held; }))
            continue;
        lock.unlock();
        run_tick();
        lock.lock();
    }
}
}  // namespace

TickHandler get_tick_vector() { return g_vector.load(); }
void set_tick_vector(TickHandler handler) { g_vector.store(handler); }

void platform_tick_handler() { g_bios_ticks.fetch_add(1, std::memory_order_relaxed); }
std::uint32_t bios_tick_count() { return g_bios_ticks.load(std::memory_order_relaxed); }

void run_tick() {
    const TickHandler handler = g_vector.load();
    if (handler != nullptr) handler();
}

void start_tick_thread() {
    std::lock_guard lock(g_thread_mutex);
    if (g_thread.joinable()) return;
    g_thread_stop = false;
    g_thread_held = false;
    g_thread = std::thread(tick_loop);
}

void hold_ticks(bool held) {
    {
        std::lock_guard lock(g_thread_mutex);
        if (g_thread_held == held) return;
        g_thread_held = held;
    }
    if (!held) g_thread_wake.notify_all();
}

void stop_tick_thread() {
    {
        std::lock_guard lock(g_thread_mutex);
        if (!g_thread.joinable()) return;
        g_thread_stop = true;
    }
    g_thread_wake.notify_all();
    g_thread.join();
}

}  // namespace pc
