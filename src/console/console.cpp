#include "console/console.h"

#include "pc/game_port.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
// TODO(display): the rest of the primitives.
std::uint8_t port_present() { return (pc::game_port_read() & pc::kGamePortAxisLines) == 0 ? 1 : 0; }
void put_text_block(const std::uint8_t*, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t) {}
std::uint16_t mouse_buttons() { return pc::mouse_button_state(); }
std::uint16_t mouse_reset() { return pc::mouse_present() ? pc::kMouseButtonCount : 0; }
void mouse_hide() { pc::mouse_set_pointer_hidden(true); }
void flush_keyboard() { pc::flush_keys(); }
void caps_lock_on() {}
void caps_lock_off() {}
void num_lock_on() {}
void num_lock_off() {}
void scroll_lock_on() {}
void scroll_lock_off() {}
void cursor_hide() {}
void cursor_restore() {}
void locate(std::uint8_t, std::uint8_t) {}
void put_centered(const char*, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t) {}
void video_init() {}
void border_off() {}
void border_on() {}
void set_border(std::uint8_t) {}
void reset_console_state() {}
