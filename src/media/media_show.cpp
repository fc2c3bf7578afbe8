// The two ways a list is shown: the slide show and the random pick.
#include "console/console.h"
#include "game/random.h"
#include "input/host_controls.h"
#include "media/media_list.h"
#include "pc/clock.h"
#include "pc/keyboard.h"

namespace {

// What ends the wait for one slide.
enum class SlideEnd { Next, Restart, Escape, BothButtons };

bool is_letter_or_digit(std::uint8_t code) {
    return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || (code >= '0' && code <= '9');
}

// A key during a timed slide. Codes are judged one at a time: the 0 of a two-code key moves on,
// and its scan code then counts as a character on the next slide.
SlideEnd slide_key(std::uint8_t code) {
    if (code == pc::kKeyEscape) return SlideEnd::Escape;
    if (is_letter_or_digit(code)) return SlideEnd::Restart;
    return SlideEnd::Next;
}

// A mouse gesture that began with first (not 0): the buttons pressed together while no button was
// let go, decided once every button is up.
SlideEnd slide_gesture(std::int16_t first) {
    std::int16_t gathered = first;
    for (;;) {
        const std::int16_t reading = host_buttons();
        if (reading < gathered) break;
        gathered = static_cast<std::int16_t>(gathered | reading);
    }
    while (host_buttons() != kHostNone) {}
    if (gathered == kHostLeft) return SlideEnd::Next;
    if (gathered == kHostRight) return SlideEnd::Restart;
    return SlideEnd::BothButtons;
}

// Keeps a slide up for its seconds, counted in whole calendar seconds from now.
SlideEnd wait_timed(std::int16_t seconds) {
    const std::int32_t deadline = pc::calendar_seconds() + seconds;
    for (;;) {
        if (pc::key_ready()) return slide_key(pc::read_key());
        const std::int16_t buttons = host_buttons();
        if (buttons != kHostNone) return slide_gesture(buttons);
        if (pc::calendar_seconds() > deadline) return SlideEnd::Next;
    }
}

// A slide of 0 seconds or less waits for a key and ignores the mouse.
SlideEnd wait_untimed() { return pc::read_key() == pc::kKeyEscape ? SlideEnd::Escape : SlideEnd::Next; }

}  // namespace

int MediaList::show_all() {
    if (count() < 1) return kEscaped;
    for (;;) {
        cursor_ = 0;
        flush_keyboard();
        SlideEnd end = SlideEnd::Next;
        while (end == SlideEnd::Next) {
            const MediaEntry& slide = entries_[static_cast<std::size_t>(cursor_)];
            slide.show();
            cursor_ = (cursor_ + 1) % count();
            end = slide.seconds() <= 0 ? wait_untimed() : wait_timed(slide.seconds());
        }
        if (end == SlideEnd::Escape) return kEscaped;
        if (end == SlideEnd::BothButtons) return kHostBoth;
    }
}

std::ptrdiff_t MediaList::random_step() const {
    // r and its range grow by one draw of 15 bits until the range covers the list; for a list of
    // up to 32,768 entries that is the one draw of (count x r) / 32768 + 1.
    constexpr unsigned __int128 kDrawRange = static_cast<unsigned>(kRandomMax) + 1;
    const auto n = static_cast<unsigned __int128>(count());
    unsigned __int128 r = 0;
    unsigned __int128 range = 1;
    do {
        r = r * kDrawRange + static_cast<unsigned>(random_value());
        range *= kDrawRange;
    } while (range < n);
    return static_cast<std::ptrdiff_t>(n * r / range) + 1;
}

void MediaList::show_random() {
    if (count() < 1) return;
    if (cursor_ < 0) cursor_ = 0;
    // A step on from the entry shown last, 1 to count: every entry can come, that one included.
    cursor_ = (cursor_ + random_step()) % count();
    entries_[static_cast<std::size_t>(cursor_)].show();
}
