#include "input/arbitration.h"

#include <bit>
#include <utility>

#include "game/random.h"
#include "game/settings.h"
#include "input/port_sampler.h"
#include "pc/game_port.h"
#include "show/show_events.h"

std::array<std::uint16_t, 4> FirstBuzzCount{};

namespace {

constexpr std::uint16_t kAllButtons = pc::kGamePortButtonLines;
constexpr int kButtons = static_cast<int>(ButtonMask.size());
constexpr int kShuffleSwaps = 16;
constexpr std::int16_t kMaxBuzzes = 4;

enum TiebreakerRule : std::int16_t { kRandomly = 0, kQuickestFirst = 1, kSlowestFirst = 2 };

// The button number (1-4) of one port bit, or 0 for anything else.
int button_of_bit(std::uint16_t bit) {
    for (int i = 0; i < kButtons; ++i)
        if (bit == static_cast<std::uint16_t>(ButtonMask[static_cast<std::size_t>(i)])) return i + 1;
    return 0;
}

// A random index 0 to 3, from the generator's top bits (value * 4 / 32768, in 32-bit).
std::size_t random_index() {
    const std::int32_t value = random_value();
    return static_cast<std::size_t>(value * kButtons / (kRandomMax + 1));
}

// Appends the button of bit and tells the frontend, with the stamp of the sample that brought it.
void append(std::uint16_t bit, bool tie) {
    // Guards the array: the invariants keep it from happening.
    if (BuzzCount >= kMaxBuzzes) return;
    const int button = button_of_bit(bit);
    BuzzOrder[static_cast<std::size_t>(BuzzCount)] = static_cast<std::int16_t>(button);
    BuzzCount = static_cast<std::int16_t>(BuzzCount + 1);
    ArmedMask = static_cast<std::uint16_t>(ArmedMask & ~bit);
    show::Buzz entry;
    entry.contestant = button >= 1 ? button_owner(button) : 0;
    entry.button = button;
    entry.position = BuzzCount;
    entry.t_us = sample_stamp_us();
    entry.tie = tie;
    show::buzz(entry);
}

// Appends the pressed buttons of a tie in tie-break order, worked on copies so that ButtonMask
// and FirstBuzzCount stay as they are. All four buttons take part, pressed or not.
// Sixteen exchanges always make an even permutation, so a four-way tie comes out in 12 of its 24
// orders (each button still leads a quarter of the time; ties of two or three get every order).
// Kept as it is: the draws and exchanges are the fixed rule the generator's sequence follows.
void break_tie(std::uint16_t pressed) {
    std::array<std::int16_t, 4> mask = ButtonMask;
    std::array<std::uint16_t, 4> count = FirstBuzzCount;
    for (int k = 0; k < kShuffleSwaps; ++k) {
        const std::size_t a = random_index();
        std::size_t b = random_index();
        while (b == a) b = random_index();
        std::swap(mask[a], mask[b]);
        std::swap(count[a], count[b]);
    }
    if (Tiebreaker == kQuickestFirst || Tiebreaker == kSlowestFirst) {
        const bool descending = Tiebreaker == kQuickestFirst;
        for (std::size_t i = 0; i + 1 < mask.size(); ++i) {
            for (std::size_t j = i + 1; j < mask.size(); ++j) {
                const bool exchange = descending ? count[j] > count[i] : count[j] < count[i];
                if (exchange) {
                    std::swap(count[i], count[j]);
                    std::swap(mask[i], mask[j]);
                }
            }
        }
    }
    for (const std::int16_t m : mask) {
        const auto bit = static_cast<std::uint16_t>(m);
        if ((pressed & bit) != 0) append(bit, true);
    }
}

std::int16_t arm(std::uint16_t armed) {
    ArmedMask = armed;
    clear_ring();
    BuzzOrder.fill(0);
    BuzzCount = 0;
    const std::uint16_t port = pc::game_port_read();
    return static_cast<std::int16_t>((port & ArmedMask) == ArmedMask ? 1 : 0);
}

}  // namespace

void arbitrate() {
    while (true) {
        sample_port();
        const std::int16_t sample = next_sample();
        if (sample < 0) return;
        if (BuzzCount >= kMaxBuzzes) return;  // the sample is dropped
        const auto pressed = static_cast<std::uint16_t>(static_cast<std::uint16_t>(sample) & ArmedMask);
        if (pressed == 0) return;  // later samples wait for the next call
        if (!std::has_single_bit(pressed)) {
            break_tie(pressed);
            return;
        }
        const int button = button_of_bit(pressed);
        if (button == 0) return;  // a bit outside the button lines; ArmedMask never holds one
        if (BuzzCount == 0) {
            std::uint16_t& first = FirstBuzzCount[static_cast<std::size_t>(button - 1)];
            first = static_cast<std::uint16_t>(first + 1u);
        }
        append(pressed, false);
    }
}

std::int16_t arm_all() { return arm(kAllButtons); }

std::int16_t disarm_all() {
    arm(0);
    return 1;
}

void poll_step() {
    sample_port();
    arbitrate();
}
