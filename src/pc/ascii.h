// ASCII case folding, the same whatever the locale: only the letters A-Z and a-z change, so bytes
// above 127 (the code page's own letters) and key codes above 255 pass through as they are. And
// text from outside (a device's name) made safe for a terminal.
#pragma once

#include <string>
#include <string_view>

namespace pc {

// c in upper or lower case when it is an ASCII letter; c itself otherwise.
constexpr int ascii_upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
constexpr int ascii_lower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
constexpr char ascii_upper(char c) { return static_cast<char>(ascii_upper(static_cast<int>(c))); }
constexpr char ascii_lower(char c) { return static_cast<char>(ascii_lower(static_cast<int>(c))); }

// text for a terminal, its control characters shown as '?': a device chooses its own name, and a
// name holding escape sequences must not drive the terminal it is printed on. Other bytes (UTF-8
// letters) stay as they are.
inline std::string terminal_text(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

}  // namespace pc
