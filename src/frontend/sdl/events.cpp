#include "frontend/sdl/events.h"

#include "frontend/linux_system/trace.h"
#include "frontend/sdl/buzzers.h"
#include "frontend/sdl/keyboard_map.h"
#include "frontend/sdl/window.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse.h"

namespace sdl {
namespace {

std::uint16_t g_mouse_buttons = 0;

void key_event(const SDL_KeyboardEvent& event) {
    const bool down = event.type == SDL_KEYDOWN;
    const KeyResult result = map_key(event.keysym.sym, event.keysym.mod);
    if (result.action == KeyAction::Buzzer) {
        if (event.repeat != 0) return;
        linux_system::trace(event.timestamp, "buzzer key %d %s", result.code, down ? "down" : "up");
        buzzers_key(result.code, down, event.timestamp);
        return;
    }
    if (!down) return;
    switch (result.action) {
        case KeyAction::Char: pc::push_key(result.code); break;
        case KeyAction::Extended: pc::push_extended_key(result.code); break;
        case KeyAction::Stop: pc::request_stop(kBreakStatus); break;
        case KeyAction::ToggleFullscreen:
            if (event.repeat == 0) window_toggle_fullscreen();
            break;
        default: break;
    }
}

std::uint16_t mouse_bit(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return pc::kMouseLeft;
        case SDL_BUTTON_RIGHT: return pc::kMouseRight;
        case SDL_BUTTON_MIDDLE: return pc::kMouseMiddle;
        default: return 0;
    }
}

void mouse_button_event(const SDL_MouseButtonEvent& event) {
    const std::uint16_t bit = mouse_bit(event.button);
    if (bit == 0) return;
    const auto buttons =
        static_cast<std::uint16_t>(event.state == SDL_PRESSED ? (g_mouse_buttons | bit) : (g_mouse_buttons & ~bit));
    if (buttons == g_mouse_buttons) return;
    g_mouse_buttons = buttons;
    pc::mouse_push_buttons(buttons);
}

}  // namespace

bool handle_event(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: pc::request_stop(kClosedStatus); return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                pc::request_stop(kClosedStatus);
                return true;
            }
            window_handle_event(event.window);
            return false;
        case SDL_KEYDOWN:
        case SDL_KEYUP: key_event(event.key); return true;
        case SDL_TEXTINPUT:
            for (std::uint8_t code : text_codes(event.text.text)) pc::push_key(code);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: mouse_button_event(event.button); return true;
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP: buzzers_handle_event(event); return true;
        default:
            if (event.type != buzzers_wake_event_type()) return false;  // motion, axes, the rest
            buzzers_handle_event(event);
            return true;
    }
}

}  // namespace sdl
