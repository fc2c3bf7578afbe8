#include "input/port_sampler.h"

#include <array>
#include <atomic>
#include <thread>

#include "pc/game_port.h"
#include "pc/machine.h"
#include "pc/timer.h"

namespace {

// Pressed-button set of a stored port byte: the button lines are active low.
constexpr std::uint16_t kButtonLines = pc::kGamePortButtonLines;

// The one record the hook and the main line share. Everything is zero at start.
struct PortSamplerRecord {
    std::array<std::atomic<std::uint16_t>, kSampleRingSlots> SampleRing{};
    // Beside each sample, the time stamp of the port change it recorded. Only reported (the buzz
    // entries' times); nothing the game decides reads it.
    std::array<std::atomic<std::int64_t>, kSampleRingSlots> SampleStamp{};
    std::int64_t taken_stamp_us = 0;           // the stamp of the sample taken last (main line)
    std::atomic<std::int16_t> write_index{0};  // slot of the sample recorded most recently
    std::atomic<std::int16_t> read_index{0};   // slot of the sample consumed most recently
    std::uint16_t last_value = 0;              // only touched inside a step
    std::atomic<bool> step_busy{false};        // a sampling step (or clear_ring) is running
    std::atomic<pc::TickHandler> previous_handler{nullptr};
    std::int16_t installed_once = 0;  // main line only
};

constinit PortSamplerRecord PortSampler;

std::int16_t next_index(std::int16_t index) {
    const int next = index + 1;
    return static_cast<std::int16_t>(next >= kSampleRingSlots ? 0 : next);
}

// The main line takes the step; the hook's step holds it only for a port read and three stores.
void hold_hook_off() {
    while (PortSampler.step_busy.exchange(true, std::memory_order_acquire)) std::this_thread::yield();
}

void let_hook_in() { PortSampler.step_busy.store(false, std::memory_order_release); }

// Records the byte (and its stamp) if it differs from the last one. Caller holds the step.
void record(std::uint8_t port_byte, std::int64_t t_us) {
    const std::uint16_t value = port_byte;
    if (value == PortSampler.last_value) return;
    PortSampler.last_value = value;
    const std::int16_t slot = next_index(PortSampler.write_index.load(std::memory_order_relaxed));
    const auto at = static_cast<std::size_t>(slot);
    // The slot is stored before the new index is published, so the consumer never reads a slot
    // whose sample is not there yet.
    PortSampler.SampleRing[at].store(value, std::memory_order_relaxed);
    PortSampler.SampleStamp[at].store(t_us, std::memory_order_relaxed);
    PortSampler.write_index.store(slot, std::memory_order_release);
}

}  // namespace

void sample_port() {
    hold_hook_off();
    // The read stays inside the step: a hook sample taken between this read and its store would
    // be recorded ahead of an older byte. (A stop taken in by the read ends the program from
    // inside the step; no exit routine samples, and the hook just skips from then on.)
    std::int64_t t_us = 0;
    const std::uint8_t port_byte = pc::game_port_read_stamped(t_us);
    record(port_byte, t_us);
    let_hook_in();
}

void timer_hook() {
    if (!PortSampler.step_busy.exchange(true, std::memory_order_acquire)) {
        std::int64_t t_us = 0;
        const std::uint8_t port_byte = pc::game_port_read_tick_stamped(t_us);
        record(port_byte, t_us);
        let_hook_in();
    }
    // Chained as the hardware handler would be, so the system's own tick count goes on.
    const pc::TickHandler previous = PortSampler.previous_handler.load(std::memory_order_acquire);
    if (previous != nullptr) previous();
}

void install_sampler() {
    if (PortSampler.installed_once == 0) {
        // Saved once only: a second install must not make the hook chain to itself.
        PortSampler.previous_handler.store(pc::get_tick_vector(), std::memory_order_release);
        pc::at_exit(remove_sampler);
        PortSampler.installed_once = 1;
    }
    pc::set_tick_vector(timer_hook);
}

void remove_sampler() {
    const pc::TickHandler previous = PortSampler.previous_handler.load(std::memory_order_acquire);
    if (previous != nullptr) pc::set_tick_vector(previous);
}

std::int16_t next_sample() {
    // The write index before the slot: it was published after the slot was stored.
    const std::int16_t write = PortSampler.write_index.load(std::memory_order_acquire);
    std::int16_t read = PortSampler.read_index.load(std::memory_order_relaxed);
    if (write == read) return -1;
    read = next_index(read);
    PortSampler.read_index.store(read, std::memory_order_relaxed);
    const auto at = static_cast<std::size_t>(read);
    const std::uint16_t word = PortSampler.SampleRing[at].load(std::memory_order_relaxed);
    PortSampler.taken_stamp_us = PortSampler.SampleStamp[at].load(std::memory_order_relaxed);
    return static_cast<std::int16_t>(~word & kButtonLines);
}

std::int64_t sample_stamp_us() { return PortSampler.taken_stamp_us; }

void clear_ring() {
    // Held off like a step: a hook step publishing its index across the clear would bring old
    // slots back as unread.
    hold_hook_off();
    PortSampler.write_index.store(0, std::memory_order_relaxed);
    PortSampler.read_index.store(0, std::memory_order_relaxed);
    let_hook_in();
}

void reset_port_sampler() {
    remove_sampler();
    hold_hook_off();
    for (auto& slot : PortSampler.SampleRing) slot.store(0, std::memory_order_relaxed);
    for (auto& stamp : PortSampler.SampleStamp) stamp.store(0, std::memory_order_relaxed);
    PortSampler.taken_stamp_us = 0;
    PortSampler.write_index.store(0, std::memory_order_relaxed);
    PortSampler.read_index.store(0, std::memory_order_relaxed);
    PortSampler.last_value = 0;
    PortSampler.previous_handler.store(nullptr, std::memory_order_release);
    PortSampler.installed_once = 0;
    let_hook_in();
}
