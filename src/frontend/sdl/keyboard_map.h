// What a key does: SDL key events and typed text turned into DOS keystroke codes, keyboard
// buzzers and the frontend's own keys. Pure functions, no SDL state.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace sdl {

enum class KeyAction : std::uint8_t {
    None,              // nothing here (printable characters arrive as text instead)
    Char,              // code: a DOS character code
    Extended,          // code: the scan code sent after a 0
    Buzzer,            // code: the contestant button 1-4 held while the key is down
    Stop,              // end the program through its exit routines (Ctrl+C, Ctrl+Break)
    ToggleFullscreen,  // Alt+Enter
};

struct KeyResult {
    KeyAction action = KeyAction::None;
    std::uint8_t code = 0;
};

// The meaning of a key press with the modifier state mod (SDL_Keymod bits). Keys that type a
// printable character map to None: their character comes from the text event.
KeyResult map_key(SDL_Keycode sym, std::uint16_t mod);

// The DOS codes of a text event's UTF-8 text: printable ASCII only; other characters are dropped
// (the program's own input needs digits, signs and letters).
std::vector<std::uint8_t> text_codes(const char* utf8);

}  // namespace sdl
