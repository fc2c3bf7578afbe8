#include "pc/keyboard.h"

#include <array>
#include <atomic>

#include "pc/input_query.h"

namespace pc {
namespace {

// Filled by the frontend and drained by the program, both on the main line. A fixed ring, so a
// flood of keys never allocates.
struct KeyQueue {
    std::array<std::uint8_t, kKeyQueueCodes> codes{};
    std::size_t head = 0;  // oldest code
    std::size_t count = 0;

    std::size_t room() const { return codes.size() - count; }
    void push(std::uint8_t code) {
        codes[(head + count) % codes.size()] = code;
        ++count;
    }
    std::uint8_t pop() {
        const std::uint8_t code = codes[head];
        head = (head + 1) % codes.size();
        --count;
        return code;
    }
};

KeyQueue g_keys;
std::atomic<std::uint8_t> g_flags{0};

}  // namespace

bool key_ready() {
    detail::begin_query();
    const bool ready = g_keys.count != 0;
    detail::end_query(detail::Query::Keyboard, ready ? 1u : 0u, ready);
    return ready;
}

std::uint8_t read_key() {
    while (!key_ready()) {}
    return g_keys.pop();
}

void flush_keys() {
    detail::begin_query();
    g_keys.head = 0;
    g_keys.count = 0;
}

void push_key(std::uint8_t code) {
    if (g_keys.room() >= 1) g_keys.push(code);
}

void push_extended_key(std::uint8_t scan) {
    if (g_keys.room() < 2) return;
    g_keys.push(0);
    g_keys.push(scan);
}

std::uint8_t keyboard_flags() { return g_flags.load(); }
void keyboard_flags_set(std::uint8_t bits) { g_flags.fetch_or(bits); }
void keyboard_flags_clear(std::uint8_t bits) { g_flags.fetch_and(static_cast<std::uint8_t>(~bits)); }

int led_mask_from_flags(std::uint8_t flags) {
    return ((flags & kFlagScrollLock) ? 1 : 0) | ((flags & kFlagCapsLock) ? 2 : 0) | ((flags & kFlagNumLock) ? 4 : 0);
}

}  // namespace pc
