#include "pc/speaker.h"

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
    platform::pause(ms);
    detail::begin_query();  // a stop asked for during the pause takes effect here
}

int tone_hz() { return g_tone_hz; }

}  // namespace pc
