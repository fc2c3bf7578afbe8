// ASCII case folding, the same whatever the locale: only the letters A-Z and a-z change, so bytes
// above 127 (the code page's own letters) and key codes above 255 pass through as they are.
#pragma once

namespace pc {

// c in upper or lower case when it is an ASCII letter; c itself otherwise.
constexpr int ascii_upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
constexpr int ascii_lower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
constexpr char ascii_upper(char c) { return static_cast<char>(ascii_upper(static_cast<int>(c))); }
constexpr char ascii_lower(char c) { return static_cast<char>(ascii_lower(static_cast<int>(c))); }

}  // namespace pc
