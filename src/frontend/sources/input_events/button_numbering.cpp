#include "frontend/sources/input_events/button_numbering.h"

namespace sources::input_events {

ButtonNumbering number_buttons(const std::bitset<KEY_CNT>& has_key) {
    ButtonNumbering out;
    out.button_of.fill(-1);
    const auto take = [&](int code) {
        if (!has_key.test(static_cast<std::size_t>(code))) return;
        out.button_of[static_cast<std::size_t>(code)] = static_cast<std::int16_t>(out.count++);
    };
    for (int code = BTN_JOYSTICK; code < KEY_MAX; ++code) take(code);
    for (int code = 0; code < BTN_JOYSTICK; ++code) take(code);
    return out;
}

ButtonNumbering numbering_from_trigger(int count) {
    std::bitset<KEY_CNT> has_key;
    for (int i = 0; i < count && BTN_TRIGGER + i < KEY_CNT; ++i) has_key.set(static_cast<std::size_t>(BTN_TRIGGER + i));
    return number_buttons(has_key);
}

}  // namespace sources::input_events
