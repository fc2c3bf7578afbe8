#include "kit/gif_lzw.h"

#include <algorithm>
#include <array>

namespace kit::gif {
namespace {

constexpr int kMaxCodes = 1 << kMaxCodeBits;

// The codes of an LZW stream: code_bits bits each, packed from the least significant bit of each
// byte up, as GIF writes them.
class CodeReader {
public:
    explicit CodeReader(const std::vector<std::uint8_t>& data) : data_(data) {}
    // The next code of code_bits bits, or -1 when the data ends first.
    int next(int code_bits) {
        while (bit_count_ < code_bits) {
            if (in_ >= data_.size()) return -1;
            bits_ |= static_cast<std::uint32_t>(data_[in_++]) << bit_count_;
            bit_count_ += 8;
        }
        const int code = static_cast<int>(bits_ & ((1u << code_bits) - 1));
        bits_ >>= code_bits;
        bit_count_ -= code_bits;
        return code;
    }

private:
    const std::vector<std::uint8_t>& data_;
    std::size_t in_ = 0;
    std::uint32_t bits_ = 0;
    int bit_count_ = 0;
};

// The decoder's table of strings. Codes below the clear code are the single indices; the clear
// code and the end code follow; every code after them is an earlier code's string (its prefix)
// plus one index (its suffix). Codes widen by a bit each time the table fills their range, up to
// 12 bits; a full table takes no more strings until the next clear.
class StringTable {
public:
    explicit StringTable(int min_code_bits) : min_code_bits_(min_code_bits), clear_(1 << min_code_bits) {
        for (int i = 0; i < clear_; ++i) {
            suffix_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
            first_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        }
        clear();
    }
    int clear_code() const { return clear_; }
    int end_code() const { return clear_ + 1; }
    int code_bits() const { return code_bits_; }
    // Forgets every string added, back to the codes' first width.
    void clear() {
        code_bits_ = min_code_bits_ + 1;
        next_ = clear_ + 2;
    }
    // Whether code may follow another: a code in the table, or the one it is about to add (while
    // it has room for it).
    bool may_follow(int code) const { return code < next_ || (code == next_ && next_ < kMaxCodes); }
    // Puts code's string into the sink, as far as the sink takes it, and gives its first index. The
    // code not in the table yet (an encoder uses a code as soon as it makes it) stands for
    // previous's string and then previous's first index.
    std::uint8_t write(int code, int previous, PixelSink& sink) {
        int length = 0;
        int walk = code < next_ ? code : previous;
        if (code == next_) stack_[static_cast<std::size_t>(length++)] = first_[static_cast<std::size_t>(previous)];
        while (walk >= clear_) {
            stack_[static_cast<std::size_t>(length++)] = suffix_[static_cast<std::size_t>(walk)];
            walk = prefix_[static_cast<std::size_t>(walk)];
        }
        stack_[static_cast<std::size_t>(length++)] = static_cast<std::uint8_t>(walk);
        while (length > 0 && !sink.full()) sink.put(stack_[static_cast<std::size_t>(--length)]);
        return static_cast<std::uint8_t>(walk);
    }
    // Adds previous's string and head as the next code, while the table has room.
    void add(int previous, std::uint8_t head) {
        if (next_ >= kMaxCodes) return;
        const auto n = static_cast<std::size_t>(next_);
        prefix_[n] = static_cast<std::uint16_t>(previous);
        suffix_[n] = head;
        first_[n] = first_[static_cast<std::size_t>(previous)];
        ++next_;
        if (next_ == (1 << code_bits_) && code_bits_ < kMaxCodeBits) ++code_bits_;
    }

private:
    int min_code_bits_;
    int clear_;
    int code_bits_ = 0;
    int next_ = 0;  // the code the next string gets
    std::array<std::uint16_t, kMaxCodes> prefix_{};
    std::array<std::uint8_t, kMaxCodes> suffix_{};
    std::array<std::uint8_t, kMaxCodes> first_{};  // each string's first index
    std::array<std::uint8_t, kMaxCodes> stack_{};  // a string's indices, last first
};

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
    CodeReader codes(data);
    StringTable table(min_code_bits);
    int previous = -1;  // the code before, whose string the next new code extends; -1 after a clear
    while (!sink.full()) {
        const int code = codes.next(table.code_bits());
        if (code < 0 || code == table.end_code()) return false;
        if (code == table.clear_code()) {
            table.clear();
            previous = -1;
            continue;
        }
        if (previous < 0) {
            // The first code after a clear stands for itself and adds nothing to the table.
            if (code > table.clear_code()) return false;
            sink.put(static_cast<std::uint8_t>(code));
        } else {
            if (!table.may_follow(code)) return false;
            table.add(previous, table.write(code, previous, sink));
        }
        previous = code;
    }
    return true;
}

}  // namespace kit::gif
