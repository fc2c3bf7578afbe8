// One sound file decoded with libsndfile: WAV, OGG Vorbis or FLAC (whatever its header says, not
// its name), its channels mixed down to one, as 16-bit samples at the file's own rate. Sizes are
// checked before anything is decoded: a sound is at most kMaxSoundSeconds long and its file at
// most kMaxSoundFileBytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sound {

inline constexpr int kMaxSoundSeconds = 30;
inline constexpr std::int64_t kMaxSoundFileBytes = std::int64_t{16} * 1024 * 1024;

struct DecodedSound {
    int rate_hz = 0;
    std::vector<std::int16_t> samples;  // one channel

    // Its length in whole milliseconds.
    int length_ms() const;
};

// Decodes the file at path into out. False with why in error, in words that follow the file's
// name ("cannot be decoded: ...", "lasts 31.5 s, longer than 30 s", "holds no sound").
bool decode_sound_file(const std::string& path, DecodedSound& out, std::string& error);

}  // namespace sound
