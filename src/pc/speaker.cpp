#include "pc/speaker.h"

#include <algorithm>

#include "pc/animation.h"
#include "pc/input_query.h"
#include "pc/platform.h"

namespace pc {
namespace {
int g_tone_hz = 0;
}

void tone_start(std::uint16_t freq_hz, ToneCue cue) {
    g_tone_hz = freq_hz;
    platform::speaker(freq_hz, cue);
}

void tone_stop() {
    g_tone_hz = 0;
    platform::speaker(0, ToneCue::None);
}

void pause_ms(std::uint16_t ms) {
    // A playing animation's frames are decoded in the pause's time, as long as it lasts.
    const std::int64_t end_ms = platform::clock_ms() + ms;
    decode_animation_until(end_ms);
    platform::pause(static_cast<int>(std::clamp<std::int64_t>(end_ms - platform::clock_ms(), 0, ms)));
    detail::begin_query();  // a stop asked for during the pause takes effect here
}

int tone_hz() { return g_tone_hz; }

}  // namespace pc
