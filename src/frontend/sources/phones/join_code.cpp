#include "frontend/sources/phones/join_code.h"

#include <sys/random.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sources::phones {
namespace {

constexpr std::string_view kAlphabet = "abcdefghijkmnpqrstuvwxyz23456789";  // 32 letters and digits

bool fill_random(std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = getrandom(bytes.data() + done, bytes.size() - done, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace

std::string random_code(int chars) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(chars));
    if (chars <= 0 || !fill_random(bytes)) return {};
    std::string code;
    for (const std::uint8_t b : bytes) code += kAlphabet[b & 0x1F];
    return code;
}

bool same_secret(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    volatile std::uint8_t differ = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        differ =
            static_cast<std::uint8_t>(differ | (static_cast<std::uint8_t>(a[i]) ^ static_cast<std::uint8_t>(b[i])));
    return differ == 0;
}

}  // namespace sources::phones
