// The console output device: what the program writes to "standard output".
//
// Everything goes into the virtual screen through our own ANSI console driver. Until start-up takes
// over the console it also goes, byte for byte, to the process's stdout, so the banner and the
// configuration messages reach the terminal exactly as written (CR LF included).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pc {

// Draws count bytes into the virtual screen through the ANSI driver (pc/ansi_driver.h) and calls
// display_changed() once; until console_stop_passthrough() also writes them unchanged to stdout.
void console_write(const void* bytes, std::size_t count);
// printf-style formatted output through console_write.
void console_print(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Sets the text colour (foreground, 0-15) used for later output; background and blink stay.
void console_set_text_colour(std::uint8_t colour);

// Until called, output also goes to the process's stdout (pc::take_over_console calls it).
void console_stop_passthrough();

// The bytes that went to stdout so far (the banner and start-up's messages), as written, CP437 with
// CR LF; at most kPassthroughKeptBytes of them, the first. For a frontend that shows a refused start
// where no terminal does (the SDL frontend's message window).
inline constexpr std::size_t kPassthroughKeptBytes = std::size_t{64} * 1024;
const std::string& console_passthrough_text();

}  // namespace pc
