#include "kit/reduction.h"

#include <algorithm>

namespace kit {

Spans reduction_spans(int positions, std::int64_t unit, std::int64_t span, int output_len) {
    Spans s;
    for (std::int64_t o = 0; o < output_len; ++o) {
        const std::int64_t begin = o * span, end = begin + span;
        const auto first = static_cast<int>(begin / unit);
        const auto last = static_cast<int>(std::min<std::int64_t>(positions - 1, (end - 1) / unit));
        s.first.push_back(first);
        s.count.push_back(last - first + 1);
        s.start.push_back(s.weights.size());
        for (std::int64_t i = first; i <= last; ++i)
            s.weights.push_back(static_cast<float>(std::min(end, (i + 1) * unit) - std::max(begin, i * unit)));
    }
    return s;
}

Spans plane_spans(int positions, int step, std::int64_t span, int output_len) {
    return reduction_spans(positions, std::int64_t{step} * output_len, span, output_len);
}

Taps fixed_taps(const Spans& s) {
    Taps t;
    for (const int c : s.count) t.taps = std::max(t.taps, static_cast<std::size_t>(c));
    t.weights.assign(s.first.size() * t.taps, 0.0f);
    for (std::size_t o = 0; o < s.first.size(); ++o) {
        t.first.push_back(static_cast<std::size_t>(s.first[o]));
        for (std::size_t i = 0; i < static_cast<std::size_t>(s.count[o]); ++i)
            t.weights[o * t.taps + i] = s.weights[s.start[o] + i];
    }
    return t;
}

}  // namespace kit
