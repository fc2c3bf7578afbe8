// Prints the frequency of each tone in a raw recording of SDL's disk audio driver (signed 16-bit
// mono samples at RATE Hz): one line "START_MS LENGTH_MS FREQ_HZ" per stretch of sound, from the
// sign changes of the square wave. Silence of 5 ms or more ends a stretch.
//   tone_frequency FILE RATE
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int kGapMs = 5;

struct Stretch {
    std::size_t start = 0, end = 0;  // samples
    int sign_changes = 0;
    std::size_t first_change = 0, last_change = 0;
};

void print(const Stretch& s, int rate_hz) {
    const double length_ms = 1000.0 * static_cast<double>(s.end - s.start) / rate_hz;
    double freq_hz = 0.0;
    if (s.sign_changes > 1)
        freq_hz = (s.sign_changes - 1) / 2.0 * rate_hz / static_cast<double>(s.last_change - s.first_change);
    std::printf("%.0f %.0f %.1f\n", 1000.0 * static_cast<double>(s.start) / rate_hz, length_ms, freq_hz);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tone_frequency FILE RATE\n");
        return 2;
    }
    const int rate_hz = std::atoi(argv[2]);
    std::ifstream in(argv[1], std::ios::binary);
    if (!in || rate_hz <= 0) {
        std::fprintf(stderr, "tone_frequency: cannot read %s\n", argv[1]);
        return 2;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t count = bytes.size() / 2;
    const auto gap = static_cast<std::size_t>(rate_hz * kGapMs / 1000);

    Stretch current;
    bool open = false;
    int last_sign = 0;
    std::size_t last_sound = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                                      (static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8));
        const int sign = sample > 0 ? 1 : (sample < 0 ? -1 : 0);
        if (sign == 0) {
            if (open && i - last_sound > gap) {
                current.end = last_sound + 1;
                print(current, rate_hz);
                open = false;
            }
            continue;
        }
        if (!open) {
            current = Stretch{};
            current.start = i;
            open = true;
            last_sign = sign;
        } else if (sign != last_sign) {
            if (current.sign_changes == 0) current.first_change = i;
            current.last_change = i;
            ++current.sign_changes;
            last_sign = sign;
        }
        last_sound = i;
    }
    if (open) {
        current.end = last_sound + 1;
        print(current, rate_hz);
    }
    return 0;
}
