#include "frontend/display/row_scale.h"

#include <cstddef>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <tmmintrin.h>
#define QB_ROW_SHUFFLE 1
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace display {
namespace {

// Rows at least this many pixels wide are put around the caches: narrower ones (a cell or two)
// would leave lines partly written.
constexpr int kStreamedRowPixels = 256;

// count output pixels, four a step, their loads ahead of their stores: the compiler keeps a plain
// loop to one pixel at a time.
void pixel_by_pixel(const std::uint32_t* line, const int* columns, std::uint32_t* dest, int count) {
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        const std::uint32_t a = line[columns[x]], b = line[columns[x + 1]];
        const std::uint32_t c = line[columns[x + 2]], d = line[columns[x + 3]];
        dest[x] = a;
        dest[x + 1] = b;
        dest[x + 2] = c;
        dest[x + 3] = d;
    }
    for (; x < count; ++x) dest[x] = line[columns[x]];
}

#if defined(QB_ROW_SHUFFLE)
std::vector<ShuffleStep> shuffle_steps(const int* columns, int count, int image_w) {
    std::vector<ShuffleStep> steps(static_cast<std::size_t>(count / 4));
    for (std::size_t g = 0; g < steps.size(); ++g) {
        const int* four = columns + 4 * g;
        // The four image pixels from the first column must lie in the row and hold all four.
        bool within = four[0] >= 0 && four[0] + 4 <= image_w;
        for (int k = 1; k < 4; ++k) within = within && four[k] >= four[0] && four[k] - four[0] <= 3;
        if (!within) continue;
        ShuffleStep& step = steps[g];
        step.start = four[0];
        for (int k = 0; k < 4; ++k)
            for (int b = 0; b < 4; ++b) step.bytes[4 * k + b] = static_cast<std::uint8_t>(4 * (four[k] - four[0]) + b);
    }
    return steps;
}

__attribute__((target("ssse3"))) void shuffled(const std::uint32_t* line, const std::vector<ShuffleStep>& steps,
                                               const int* columns, std::uint32_t* dest, int count) {
    // Taken out of the vector first: the stores could alias anything, its members among them.
    const ShuffleStep* step = steps.data();
    const int step_count = static_cast<int>(steps.size());
    for (int g = 0; g < step_count; ++g, ++step, dest += 4, columns += 4) {
        if (step->start < 0) {
            pixel_by_pixel(line, columns, dest, 4);
            continue;
        }
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + step->start));
        const __m128i order = _mm_load_si128(reinterpret_cast<const __m128i*>(step->bytes));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest), _mm_shuffle_epi8(pixels, order));
    }
    pixel_by_pixel(line, columns, dest, count - 4 * step_count);
}
#endif

}  // namespace

bool row_shuffles_available() {
#if defined(QB_ROW_SHUFFLE)
    static const bool has = __builtin_cpu_supports("ssse3") != 0;
    return has;
#else
    return false;
#endif
}

RowScaler row_scaler(const int* columns, int count, [[maybe_unused]] int image_w, [[maybe_unused]] bool shuffle) {
    RowScaler rows{columns, count, {}};
#if defined(QB_ROW_SHUFFLE)
    if (shuffle && row_shuffles_available()) rows.steps = shuffle_steps(columns, count, image_w);
#endif
    return rows;
}

void scale_row(const RowScaler& rows, const std::uint32_t* line, std::uint32_t* dest) {
#if defined(QB_ROW_SHUFFLE)
    if (!rows.steps.empty()) {
        shuffled(line, rows.steps, rows.columns, dest, rows.count);
        return;
    }
#endif
    pixel_by_pixel(line, rows.columns, dest, rows.count);
}

void put_row(std::uint32_t* dest, const std::uint32_t* from, int count) {
#if defined(__SSE2__)
    if (count >= kStreamedRowPixels) {
        int x = 0;
        for (; (reinterpret_cast<std::uintptr_t>(dest + x) & 15) != 0; ++x) dest[x] = from[x];
        for (; x + 4 <= count; x += 4)
            _mm_stream_si128(reinterpret_cast<__m128i*>(dest + x),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x)));
        for (; x < count; ++x) dest[x] = from[x];
        return;
    }
#endif
    std::memcpy(dest, from, static_cast<std::size_t>(count) * sizeof(std::uint32_t));
}

void end_rows() {
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

}  // namespace display
