// The PC speaker and the pause.
#pragma once

#include <cstdint>

namespace pc {

// Which of the show's signals a tone is, given with it so that a frontend can play the host's
// own recording of that signal (--sounds) in its place. What the game asks of the speaker is the
// same either way.
enum class ToneCue : std::uint8_t {
    None,       // silence (tone_stop)
    Buzz,       // a contestant buzzed in, or registration took a button
    Correct,    // a correct verdict
    Incorrect,  // an incorrect verdict
    Warn,       // a button held while buttons must be up
};
inline constexpr int kToneCueCount = 5;

// Sounds freq_hz until tone_stop; cue says which signal it is.
void tone_start(std::uint16_t freq_hz, ToneCue cue);
void tone_stop();
// Lets ms milliseconds pass; input keeps arriving meanwhile.
void pause_ms(std::uint16_t ms);
// The tone now sounding, 0 for none.
int tone_hz();

}  // namespace pc
