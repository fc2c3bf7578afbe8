// What every fuzz harness shares: a machine with its console kept off stdout, and a scratch
// directory for the files an input becomes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qbfuzz {

// Once per process: stops console passthrough, resets the virtual machine and the settings, and
// makes a fresh scratch directory (removed at exit). Later calls only reset the machine.
void start_machine();

// Makes the scratch directory the current directory, so names in an input resolve there. The
// harness's own corpus and artifact paths must then be absolute (scripts/fuzz.sh passes them so).
void enter_scratch();

// The absolute path of a file in the scratch directory; owned by the caller.
std::string scratch_path(const char* name);

// Before each input: the settings, the media lists and the display as at start.
void reset_machine();

// Writes bytes to the file of that name in the scratch directory (replacing it); gives its
// absolute path.
std::string write_file(const char* name, const std::uint8_t* data, std::size_t size);

// One input of each target: what the harness fuzz_NAME runs, and what the regression tests replay.
// Each resets the machine first. The config target needs enter_scratch() and the media files
// write_config_media() puts there.
void write_config_media();
void config_input(const std::uint8_t* data, std::size_t size);        // QUIZBELL.INI
void pcx_input(const std::uint8_t* data, std::size_t size);           // show_picture of X.PCX
void gif_input(const std::uint8_t* data, std::size_t size);           // show_picture of X.GIF
void screen_image_input(const std::uint8_t* data, std::size_t size);  // first byte: even .BIN, odd .BSV
void console_input(const std::uint8_t* data, std::size_t size);       // the ANSI console driver
void photo_input(const std::uint8_t* data, std::size_t size);         // show_picture of X.PNG
// kit_check_picture: the first byte's low two bits name X.PCX, X.GIF, X.PNG or X.JPG, its next
// bit offers the SVGA modes; the rest is the file.
void picture_check_input(const std::uint8_t* data, std::size_t size);

}  // namespace qbfuzz
