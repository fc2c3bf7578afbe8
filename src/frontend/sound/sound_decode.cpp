#include "frontend/sound/sound_decode.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace sound {
namespace {

constexpr sf_count_t kChunkFrames = 4096;
constexpr std::int64_t kBytesPerMb = std::int64_t{1024} * 1024;

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using Sndfile = std::unique_ptr<SNDFILE, SndfileCloser>;

std::string seconds_text(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

std::string too_long(double seconds) {
    return "lasts " + seconds_text(seconds) + ", longer than " + std::to_string(kMaxSoundSeconds) + " s";
}

// Reads every frame, mixing the channels down to one, stopping past max_frames.
bool read_mono(SNDFILE* file, int channels, sf_count_t max_frames, std::vector<std::int16_t>& out, bool& past_limit) {
    std::vector<short> chunk(static_cast<std::size_t>(kChunkFrames * channels));
    past_limit = false;
    for (;;) {
        const sf_count_t got = sf_readf_short(file, chunk.data(), kChunkFrames);
        if (got <= 0) break;
        if (static_cast<sf_count_t>(out.size()) + got > max_frames) {
            past_limit = true;
            return true;
        }
        for (sf_count_t f = 0; f < got; ++f) {
            std::int32_t sum = 0;
            for (int c = 0; c < channels; ++c) sum += chunk[static_cast<std::size_t>(f * channels + c)];
            out.push_back(static_cast<std::int16_t>(sum / channels));
        }
    }
    return sf_error(file) == SF_ERR_NO_ERROR;
}

}  // namespace

int DecodedSound::length_ms() const {
    if (rate_hz <= 0) return 0;
    return static_cast<int>(static_cast<std::int64_t>(samples.size()) * 1000 / rate_hz);
}

bool decode_sound_file(const std::string& path, DecodedSound& out, std::string& error) {
    out = DecodedSound{};
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    // A FIFO or a device would hold the start up; a folder is no sound.
    if (!S_ISREG(st.st_mode)) {
        error = "is not a file";
        return false;
    }
    if (st.st_size > kMaxSoundFileBytes) {
        char size[32];
        std::snprintf(size, sizeof size, "%.1f MB", static_cast<double>(st.st_size) / static_cast<double>(kBytesPerMb));
        error = std::string("is ") + size + ", larger than " + std::to_string(kMaxSoundFileBytes / kBytesPerMb) + " MB";
        return false;
    }
    SF_INFO info{};
    Sndfile file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        error = std::string("cannot be decoded: ") + sf_strerror(nullptr);
        return false;
    }
    if (info.samplerate <= 0 || info.channels <= 0) {
        error = "cannot be decoded: no sample rate or channels";
        return false;
    }
    // The header's length first, so that a long sound is refused before it is decoded.
    const sf_count_t max_frames = static_cast<sf_count_t>(info.samplerate) * kMaxSoundSeconds;
    if (info.frames > max_frames) {
        error = too_long(static_cast<double>(info.frames) / info.samplerate);
        return false;
    }
    // Floating-point and Vorbis samples beyond full scale are held there, not wrapped round.
    sf_command(file.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
    if (info.frames > 0) out.samples.reserve(static_cast<std::size_t>(info.frames));
    bool past_limit = false;
    if (!read_mono(file.get(), info.channels, max_frames, out.samples, past_limit)) {
        error = std::string("cannot be decoded: ") + sf_strerror(file.get());
        out = DecodedSound{};
        return false;
    }
    if (past_limit) {
        error = "lasts longer than " + std::to_string(kMaxSoundSeconds) + " s";
        out = DecodedSound{};
        return false;
    }
    if (out.samples.empty()) {
        error = "holds no sound";
        return false;
    }
    out.rate_hz = info.samplerate;
    return true;
}

}  // namespace sound
