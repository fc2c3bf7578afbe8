#include "input/host_controls.h"

#include "console/console.h"
#include "game/settings.h"
#include "input/arbitration.h"
#include "input/port_sampler.h"
#include "media/media_list.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/speaker.h"

namespace {

constexpr std::int16_t kMaxWarnings = 2;

// Sets or clears one lock flag from one bit of the mask.
void set_lock(bool lit, void (*on)(), void (*off)()) { lit ? on() : off(); }

// The host opens: a key, or both mouse buttons together.
bool host_signalled() { return pc::key_ready() || host_buttons() == kHostBoth; }

}  // namespace

std::int16_t host_buttons() {
    if (UseMouse == 0) return kHostNone;
    const std::uint16_t bits = mouse_buttons();
    if (bits == pc::kMouseMiddle) return kHostBoth;
    return static_cast<std::int16_t>(bits & (pc::kMouseLeft | pc::kMouseRight));
}

void set_leds(std::int16_t mask) {
    if (UseLeds == 0) return;
    set_lock((mask & kLedScroll) != 0, scroll_lock_on, scroll_lock_off);
    set_lock((mask & kLedCaps) != 0, caps_lock_on, caps_lock_off);
    set_lock((mask & kLedNum) != 0, num_lock_on, num_lock_off);
}

void wait_release() {
    while (host_buttons() != kHostNone) poll_step();
}

std::int16_t wait_host_unlock() {
    remove_sampler();
    disarm_all();
    wait_release();
    while (!host_signalled()) poll_step();
    if (pc::key_ready() && read_keystroke() == pc::kKeyEscape) return kEscaped;
    wait_release();
    return 0;
}

std::int16_t wait_hands_off() {
    remove_sampler();
    // No release wait first: a host still holding both buttons opens at once.
    while (!host_signalled())
        if (warn_until_buttons_up(nullptr)) return -1;
    if (pc::key_ready() && read_keystroke() == pc::kKeyEscape) return kEscaped;
    wait_release();
    return 0;
}

bool warn_until_buttons_up(void (*each_held_pass)()) {
    std::int16_t warnings = 0;
    while (arm_all() == 0) {
        if (each_held_pass != nullptr) each_held_pass();
        if (warnings < kMaxWarnings) ++warnings;
        if (warnings == 1) {
            pc::tone_start(WarnTone, pc::ToneCue::Warn);
            HandsOffMedia.show_random();
        }
    }
    pc::tone_stop();
    return warnings != 0;
}

std::int16_t read_keystroke() {
    const std::uint8_t code = pc::read_key();
    if (code != 0) return code;
    return static_cast<std::int16_t>(kExtendedKey + pc::read_key());
}
