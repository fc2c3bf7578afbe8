#include "pc/speaker.h"

#include "pc/host.h"
#include "pc/input_query.h"

namespace pc {
namespace {
int g_tone_hz = 0;
}

void tone_start(std::uint16_t freq_hz) {
    g_tone_hz = freq_hz;
    host::speaker(freq_hz);
}

void tone_stop() {
    g_tone_hz = 0;
    host::speaker(0);
}

void pause_ms(std::uint16_t ms) {
    host::pause(ms);
    detail::begin_query();  // a stop asked for during the pause takes effect here
}

int tone_hz() { return g_tone_hz; }

}  // namespace pc
