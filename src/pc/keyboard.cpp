#include "pc/keyboard.h"

#include <atomic>
#include <deque>

#include "pc/input_query.h"

namespace pc {
namespace {
// Filled by the frontend and drained by the program, both on the main line.
std::deque<std::uint8_t> g_keys;
std::atomic<std::uint8_t> g_flags{0};
}  // namespace

bool key_ready() {
    detail::begin_query();
    const bool ready = !g_keys.empty();
    detail::end_query(detail::Query::Keyboard, ready ? 1u : 0u);
    return ready;
}

std::uint8_t read_key() {
    while (!key_ready()) {
    }
    const std::uint8_t code = g_keys.front();
    g_keys.pop_front();
    return code;
}

void flush_keys() {
    detail::begin_query();
    g_keys.clear();
}

void push_key(std::uint8_t code) { g_keys.push_back(code); }

void push_extended_key(std::uint8_t scan) {
    g_keys.push_back(0);
    g_keys.push_back(scan);
}

std::uint8_t keyboard_flags() { return g_flags.load(); }
void keyboard_flags_set(std::uint8_t bits) { g_flags.fetch_or(bits); }
void keyboard_flags_clear(std::uint8_t bits) {
    g_flags.fetch_and(static_cast<std::uint8_t>(~bits));
}

int led_mask_from_flags(std::uint8_t flags) {
    return ((flags & kFlagScrollLock) ? 1 : 0) | ((flags & kFlagCapsLock) ? 2 : 0) |
           ((flags & kFlagNumLock) ? 4 : 0);
}

}  // namespace pc
