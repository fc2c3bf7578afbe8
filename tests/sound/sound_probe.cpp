// Makes the sounds desktop test's sound files and reads its recording.
//   sound_probe wav PATH RATE COUNT STEP   a mono 16-bit WAV of COUNT distinct samples (a ramp of
//                                          STEP a sample, none of them 0)
//   sound_probe find RAW WAV BUFFER        one line "START MATCHED COUNT ALIGNED" per place the
//                                          WAV's samples begin in RAW (signed 16-bit mono, as
//                                          SDL's disk driver writes it): MATCHED of its COUNT
//                                          samples follow there in order; ALIGNED is 1 when
//                                          START is the start of a buffer of BUFFER samples
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/wav_file.h"

namespace {

constexpr std::size_t kWavHeaderBytes = 44;
// So many samples in a row tell a clip's start from chance.
constexpr std::size_t kEnoughToTell = 64;

bool read_all(const char* path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::vector<std::int16_t> samples_of(const std::string& bytes, std::size_t from) {
    std::vector<std::int16_t> out;
    for (std::size_t i = from; i + 1 < bytes.size(); i += 2)
        out.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                (static_cast<std::uint8_t>(bytes[i + 1]) << 8)));
    return out;
}

int write_wav(const char* path, int rate_hz, std::size_t count, int step) {
    std::ofstream out(path, std::ios::binary);
    out << qbtest::wav_bytes(qbtest::distinct_samples(count, step), rate_hz);
    return out ? 0 : 2;
}

int find_clip(const char* raw_path, const char* wav_path, std::size_t buffer) {
    std::string raw_bytes, wav_bytes;
    if (!read_all(raw_path, raw_bytes) || !read_all(wav_path, wav_bytes) || wav_bytes.size() <= kWavHeaderBytes)
        return 2;
    const std::vector<std::int16_t> raw = samples_of(raw_bytes, 0);
    const std::vector<std::int16_t> clip = samples_of(wav_bytes, kWavHeaderBytes);
    for (std::size_t at = 0; at + kEnoughToTell <= raw.size(); ++at) {
        std::size_t matched = 0;
        while (matched < clip.size() && at + matched < raw.size() && raw[at + matched] == clip[matched]) ++matched;
        if (matched < kEnoughToTell) continue;
        std::printf("%zu %zu %zu %d\n", at, matched, clip.size(), buffer > 0 && at % buffer == 0 ? 1 : 0);
        at += matched - 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "wav" && argc == 6)
        return write_wav(argv[2], std::atoi(argv[3]), std::strtoul(argv[4], nullptr, 10), std::atoi(argv[5]));
    if (command == "find" && argc == 5) return find_clip(argv[2], argv[3], std::strtoul(argv[4], nullptr, 10));
    std::fprintf(stderr, "usage: see the comment at the top of sound_probe.cpp\n");
    return 2;
}
