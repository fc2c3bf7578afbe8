// The PC's character set (code page 437) in Unicode, for anything that shows text cells outside
// the virtual screen (snapshots, logs).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

// The Unicode code point a CP437 byte shows as: the PC's graphic characters for 1-31 and 127,
// space for 0 (a blank cell).
char32_t cp437_to_unicode(std::uint8_t byte);

// Appends the UTF-8 encoding of the character a CP437 byte shows as.
void append_cp437_utf8(std::uint8_t byte, std::string& out);

// The UTF-8 text of CP437 bytes (a name from QUIZBELL.INI as the screen shows it).
std::string cp437_text_to_utf8(std::string_view bytes);

// Appends the UTF-8 encoding of any code point below 0x110000 (others become U+FFFD).
void append_utf8(char32_t code_point, std::string& out);

}  // namespace pc
