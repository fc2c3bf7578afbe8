// The PC's character set (code page 437) in Unicode, for anything that shows text cells outside
// the virtual screen (snapshots, logs), and UTF-8 texts brought into it (contestants' names).
#pragma once

#include <cstdint>
#include <optional>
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

// Reads the code point of the UTF-8 sequence at text[at] (at < text.size()) and moves at past it;
// none when the bytes there are no well-formed UTF-8: a stray or missing continuation byte, an
// overlong form, a surrogate, or past U+10FFFF (at is then left anywhere).
std::optional<char32_t> decode_utf8(std::string_view text, std::size_t& at);

// The CP437 byte that shows code_point: ASCII as itself, others by the code page's table (the
// graphic characters of 1-31 and 127 included); none when the code page lacks the character.
std::optional<std::uint8_t> unicode_to_cp437(char32_t code_point);

// A text as the PC shows it. Well-formed UTF-8 (no stray or missing continuation bytes, no overlong
// forms, no surrogates, nothing past U+10FFFF) holding characters beyond ASCII becomes one CP437
// byte per character ('?' where the code page lacks it); anything else (ASCII, or bytes that are
// no UTF-8) is taken as CP437 already and comes back unchanged. The caller owns the result.
std::string text_to_cp437(std::string_view text);

}  // namespace pc
