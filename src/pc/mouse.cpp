#include "pc/mouse.h"

#include <deque>

#include "pc/input_query.h"

namespace pc {
namespace {
bool g_present = true;
bool g_hidden = false;
std::uint16_t g_buttons = 0;
std::deque<std::uint16_t> g_pending;
}  // namespace

bool mouse_present() { return g_present; }

std::uint16_t mouse_button_state() {
    detail::begin_query();
    const bool found_waiting = !g_pending.empty();
    if (found_waiting) {
        g_buttons = g_pending.front();
        g_pending.pop_front();
    }
    const std::uint16_t bits = g_buttons;
    detail::end_query(detail::Query::Mouse, bits, found_waiting);
    return bits;
}

void mouse_set_pointer_hidden(bool hidden) { g_hidden = hidden; }
void mouse_set_present(bool present) { g_present = present; }

namespace {
bool g_known_at_show = false;
}  // namespace
void mouse_set_known_at_show(bool later) { g_known_at_show = later; }
bool mouse_known_at_show() { return g_known_at_show; }

void mouse_push_buttons(std::uint16_t bits) {
    const auto state = static_cast<std::uint16_t>(bits & (kMouseLeft | kMouseRight | kMouseMiddle));
    if (g_pending.size() >= kMouseQueueStates)
        g_pending.back() = state;
    else
        g_pending.push_back(state);
}

}  // namespace pc
