// Player registration: each contestant presses their own button once, before the first question.
#include "input/registration.h"

#include <cstdint>

#include "console/console.h"
#include "game/settings.h"
#include "input/arbitration.h"
#include "input/host_controls.h"
#include "media/media_list.h"
#include "pc/clock.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/speaker.h"
#include "show/show_events.h"

namespace {

constexpr std::uint16_t kTakenToneMs = 50;
// The blink: the border colour steps every 100 passes, and the LEDs are lit for counts 0 to 850
// of a cycle of 1,701 passes.
constexpr std::int16_t kBlinkStart = 100;
constexpr std::int16_t kPassesPerColour = 100;
constexpr std::int16_t kBlinkCycleEnd = 1700;
constexpr std::int16_t kLitUpTo = 850;
// The blink's passes are counted on the clock, one every 3 ms: the time one pass of the loop took
// when each of its queries yielded for a millisecond (a border step every 300 ms). So the loop
// can wait for its next step instead of running every pass, and the rhythm is the one it had.
constexpr std::int64_t kPassMs = 3;

// Escape at any key test of registration ends the program; other keys are dropped.
void drop_key_or_quit() {
    if (pc::key_ready() && read_keystroke() == pc::kKeyEscape) pc::exit_program(0);
}

// One pass of the blink: the border at every 100th count, the LEDs lit up to count 850.
void blink_pass(std::int16_t& counter) {
    if (counter % kPassesPerColour == 0) set_border(static_cast<std::uint8_t>(counter / kPassesPerColour));
    if (++counter > kBlinkCycleEnd) counter = 0;
    set_leds(counter > kLitUpTo ? 0 : kLedsAll);
}

// The number of the next pass, from `pass` on (whose count is counter), that changes the border
// or the LEDs.
std::int64_t next_change(std::int16_t counter, std::int64_t pass) {
    const bool lit = counter <= kLitUpTo;
    for (;; ++pass) {
        if (counter % kPassesPerColour == 0) return pass;
        if (++counter > kBlinkCycleEnd) counter = 0;
        if ((counter <= kLitUpTo) != lit) return pass;
    }
}

// Blinks the border and the LEDs until a key is waiting or a button came in. Each pass of the
// loop runs the blink's passes that the clock says are due, in order (none is skipped, so every
// colour shows), and the loop's waits end at the next pass that changes what shows.
void blink_until_press() {
    const std::int64_t start_ms = pc::clock_ms();
    std::int64_t passes = 0;  // blink passes run
    std::int16_t counter = kBlinkStart;
    while (!pc::key_ready() && BuzzCount == 0) {
        poll_step();
        const std::int64_t due = (pc::clock_ms() - start_ms) / kPassMs + 1;
        for (; passes < due; ++passes) blink_pass(counter);
        pc::wake_at_ms(start_ms + next_change(counter, passes) * kPassMs);
    }
    pc::wake_at_ms(pc::kNoDeadline);
}

// One attempt of the player: true when a button was taken for them.
bool try_claim(std::int16_t player) {
    warn_until_buttons_up(drop_key_or_quit);
    player_media(player).show_random();
    border_on();
    blink_until_press();
    if (pc::key_ready()) {
        if (read_keystroke() == pc::kKeyEscape) pc::exit_program(0);
        return false;  // any other key: this player's registration again
    }
    if (BuzzCount > 1) return false;  // two buttons came in together
    const std::int16_t button = BuzzOrder[0];
    if (button < 1 || button > kMaxPlayers || button_owner(button) != 0) return false;
    pc::tone_start(BuzzTone, pc::ToneCue::Buzz);
    button_owner(button) = player;
    show::owner(button, player);
    pc::pause_ms(kTakenToneMs);
    pc::tone_stop();
    while (arm_all() == 0) drop_key_or_quit();
    return true;
}

}  // namespace

void learn_players() {
    for (int player = 1; player <= kMaxPlayers; ++player) {
        if (LearnPlayers == 0) {
            button_owner(player) = static_cast<std::int16_t>(player);
            show::owner(player, player);
        } else if (!player_media(player).is_empty() && !owns_a_button(player)) {
            learn_button(player - 1);  // owners before registration come from a resumed show
        }
    }
}

void learn_button(int player_index) {
    const auto player = static_cast<std::int16_t>(player_index + 1);
    show::phase(show::Phase::Registration, player);
    while (!try_claim(player)) {}
    border_off();
    set_leds(0);
}
