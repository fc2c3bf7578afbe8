// The arithmetic of an exact area reduction, shared by the reduction of a picture's pixels
// (true_colour.cpp) and of a decoder's planes (plane_reduction.cpp): which source positions each
// output position covers and by how much, and the rounding of an average to a channel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kit {

inline constexpr std::size_t kChannels = 3;

// For each output position of a reduction, the source positions it covers and how much of each it
// covers, in whole units: source position i covers [i x unit, (i + 1) x unit), output position o
// covers [o x span, (o + 1) x span). For a picture's own pixels unit is the output length and span
// the source length; a plane at half resolution has twice the unit. The weights of each output
// position add up to span, and the sums below are exact.
struct Spans {
    std::vector<int> first;          // first source position of each output position
    std::vector<int> count;          // how many source positions it covers
    std::vector<std::size_t> start;  // where its weights begin in weights
    std::vector<float> weights;      // whole numbers, exact in a float
};

Spans reduction_spans(int positions, std::int64_t unit, std::int64_t span, int output_len);

// A plane's spans along one side, each plane pixel standing for `step` picture pixels.
Spans plane_spans(int positions, int step, std::int64_t span, int output_len);

// The weighted sum of the source rows one output row covers, at the source's width (a loop the
// compiler runs on vectors; whole sums below 255 x 8192, exact in a float).
inline void sum_down(const std::uint8_t* rows, std::size_t pitch, std::size_t row_bytes, const Spans& down,
                     std::size_t o, float* sum, std::size_t origin = 0) {
    for (int i = 0; i < down.count[o]; ++i) {
        const std::size_t sy = static_cast<std::size_t>(down.first[o]) + static_cast<std::size_t>(i) - origin;
        const std::uint8_t* from = rows + sy * pitch;
        const float w = down.weights[down.start[o] + static_cast<std::size_t>(i)];
        if (i == 0)
            for (std::size_t k = 0; k < row_bytes; ++k) sum[k] = w * static_cast<float>(from[k]);
        else
            for (std::size_t k = 0; k < row_bytes; ++k) sum[k] += w * static_cast<float>(from[k]);
    }
}

// A reduction's spans across with as many weights for every output position, the widest's count,
// those past its own count 0: the sums then run without a branch on each position's count (which
// alternates, and was mispredicted). The columns they read hold `taps` zeros past their end.
struct Taps {
    std::size_t taps = 0;
    std::vector<std::size_t> first;
    std::vector<float> weights;  // taps for each output position
};

Taps fixed_taps(const Spans& s);

// Rounded half up (a library call for each channel cost as much as the sums), kept within 0 to
// 255 by comparisons the compiler turns into min and max, not branches, so loops of it run on
// vectors.
inline std::uint8_t to_channel(float v) {
    float c = v + 0.5f;
    c = c > 0.0f ? c : 0.0f;
    c = c < 255.0f ? c : 255.0f;
    return static_cast<std::uint8_t>(c);
}

}  // namespace kit
