// A WAV file of signed 16-bit samples written byte by byte, as the sound tests' fixtures: no
// encoder of the program's own decoder involved.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qbtest {

inline void put_le(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The bytes of a PCM WAV file: samples interleaved by channel.
inline std::string wav_bytes(const std::vector<std::int16_t>& samples, int rate_hz, int channels = 1) {
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto block = static_cast<std::uint32_t>(2 * channels);
    std::string out = "RIFF";
    put_le(out, 36 + data_bytes, 4);
    out += "WAVEfmt ";
    put_le(out, 16, 4);
    put_le(out, 1, 2);  // PCM
    put_le(out, static_cast<std::uint32_t>(channels), 2);
    put_le(out, static_cast<std::uint32_t>(rate_hz), 4);
    put_le(out, static_cast<std::uint32_t>(rate_hz) * block, 4);
    put_le(out, block, 2);
    put_le(out, 16, 2);
    out += "data";
    put_le(out, data_bytes, 4);
    for (const std::int16_t s : samples) put_le(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

// Samples that tell their places apart: a ramp of distinct values, none of them 0.
inline std::vector<std::int16_t> distinct_samples(std::size_t count, int step = 7) {
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<int>((i * static_cast<std::size_t>(step)) % 30000) + 1);
    return samples;
}

}  // namespace qbtest
