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
std::thread g_thread;

void tick_loop() {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    std::uint64_t ticks = 0;
    std::unique_lock lock(g_thread_mutex);
    while (!g_thread_stop) {
        ++ticks;
        // Deadlines from the start, so the rate does not drift with the handler's own time.
        const auto due =
            start + std::chrono::microseconds(static_cast<std::int64_t>(static_cast<double>(ticks) * kTickMs * 1000.0));
        if (g_thread_wake.wait_until(lock, due, [] { return g_thread_stop; })) break;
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
    g_thread = std::thread(tick_loop);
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
