#include "kit/gif_lzw.h"

#include <algorithm>
#include <array>

namespace kit::gif {
namespace {
constexpr int kMaxCodes = 1 << kMaxCodeBits;
}  // namespace

// Joins the data sub-blocks that follow; a file that ends inside them gives what it holds.
std::vector<std::uint8_t> read_sub_blocks(Reader& r) {
    std::vector<std::uint8_t> data;
    while (r.has(1) && r.byte(0) != 0) {
        const std::size_t length = r.byte(0);
        ++r.at;
        const std::size_t take = std::min(length, r.bytes.size() - r.at);
        data.insert(data.end(), r.bytes.begin() + static_cast<std::ptrdiff_t>(r.at),
                    r.bytes.begin() + static_cast<std::ptrdiff_t>(r.at + take));
        r.at += take;
    }
    return data;
}

// Skips sub-blocks; false when the file ends first.
bool skip_sub_blocks(Reader& r) {
    while (r.has(1)) {
        const std::size_t length = r.byte(0);
        ++r.at;
        if (length == 0) return true;
        if (!r.has(length)) return false;
        r.at += length;
    }
    return false;
}

bool decode_lzw(const std::vector<std::uint8_t>& data, int min_code_bits, PixelSink& sink) {
    const int clear = 1 << min_code_bits;
    const int end = clear + 1;
    std::array<std::uint16_t, kMaxCodes> prefix{};
    std::array<std::uint8_t, kMaxCodes> suffix{};
    std::array<std::uint8_t, kMaxCodes> first{};
    std::array<std::uint8_t, kMaxCodes> stack{};
    for (int i = 0; i < clear; ++i) {
        suffix[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        first[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    }
    int code_bits = min_code_bits + 1;
    int next = clear + 2;
    int previous = -1;
    std::uint32_t bits = 0;
    int bit_count = 0;
    std::size_t in = 0;

    while (!sink.full()) {
        while (bit_count < code_bits) {
            if (in >= data.size()) return false;
            bits |= static_cast<std::uint32_t>(data[in++]) << bit_count;
            bit_count += 8;
        }
        const int code = static_cast<int>(bits & ((1u << code_bits) - 1));
        bits >>= code_bits;
        bit_count -= code_bits;

        if (code == clear) {
            code_bits = min_code_bits + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end) return false;
        if (previous < 0) {
            if (code >= clear) return false;
            sink.put(static_cast<std::uint8_t>(code));
            previous = code;
            continue;
        }
        if (code > next || (code == next && next >= kMaxCodes)) return false;
        // The string of code (for the one code not yet in the table: previous's, then its first).
        int length = 0;
        int walk = code < next ? code : previous;
        if (code == next) stack[static_cast<std::size_t>(length++)] = first[static_cast<std::size_t>(previous)];
        while (walk >= clear) {
            stack[static_cast<std::size_t>(length++)] = suffix[static_cast<std::size_t>(walk)];
            walk = prefix[static_cast<std::size_t>(walk)];
        }
        stack[static_cast<std::size_t>(length++)] = static_cast<std::uint8_t>(walk);
        const std::uint8_t head = static_cast<std::uint8_t>(walk);
        while (length > 0 && !sink.full()) sink.put(stack[static_cast<std::size_t>(--length)]);
        if (next < kMaxCodes) {
            const auto n = static_cast<std::size_t>(next);
            prefix[n] = static_cast<std::uint16_t>(previous);
            suffix[n] = head;
            first[n] = first[static_cast<std::size_t>(previous)];
            ++next;
            if (next == (1 << code_bits) && code_bits < kMaxCodeBits) ++code_bits;
        }
        previous = code;
    }
    return true;
}

}  // namespace kit::gif
