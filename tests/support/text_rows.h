// Text as the tests compare it: a row without the blanks around it, a row's words, and what the
// program printed after its banner.
#pragma once

#include <string>
#include <string_view>

namespace qbtest {

// row without the blanks at either end.
inline std::string trimmed(std::string_view row) {
    const std::size_t first = row.find_first_not_of(' ');
    if (first == std::string_view::npos) return "";
    return std::string(row.substr(first, row.find_last_not_of(' ') - first + 1));
}

// row's words, one blank between them and none at either end: for rows whose columns another
// test checks.
inline std::string words(std::string_view row) {
    std::string out;
    for (const char c : trimmed(row)) {
        if (c == ' ' && out.back() == ' ') continue;
        out += c;
    }
    return out;
}

// What the program printed after its banner, which ends with the first empty line (all of it
// when there is none).
inline std::string after_banner(const std::string& out) {
    const std::string_view end = "\r\n\r\n";
    const std::size_t at = out.find(end);
    return at == std::string::npos ? out : out.substr(at + end.size());
}

}  // namespace qbtest
