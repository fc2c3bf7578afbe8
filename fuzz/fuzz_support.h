// What every fuzz harness shares: a machine with its console kept off stdout, a scratch directory
// for the files an input becomes, and the input function of each target in targets.cmake.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qbfuzz {

// Once per process: stops console passthrough, resets the machine, and makes a fresh scratch
// directory (removed at exit) holding a one-byte media file of each kind a file list accepts
// (A.PCX, B.GIF, C.BIN, D.BSV, E.ANS, F.ASC). Later calls only reset the machine.
void start_machine();

// Before each input: the settings, the media lists, the file buffer, the ANSI driver and the
// display mode as at start, the cursor at the top-left. What the screen holds stays: it steers none of the code.
void reset_machine();

// Writes bytes to the file of that name in the scratch directory (replacing it); gives its
// absolute path.
std::string write_file(const char* name, const std::uint8_t* data, std::size_t size);

// show_picture of the bytes as the scratch file of that name (SVGA modes on offer); its result.
int picture_input(const char* file_name, const std::uint8_t* data, std::size_t size);

// The input of each target: what the harness fuzz_NAME runs and the regression tests replay.
// Each resets the machine first and gives the result of the call under test.
// QUIZBELL.INI in the scratch directory, which it makes the current directory: ErrorCount.
int config_input(const std::uint8_t* data, std::size_t size);
// A picture type's target, the row of the kit's table whose fuzz_target it is: picture_input of
// the bytes as X and the type's first extension (X.PCX, X.GIF, X.PNG). Aborts for a name no row has.
int picture_type_input(const char* fuzz_target, const std::uint8_t* data, std::size_t size);
// show_file of the rest of the bytes as X.BIN when the first byte is even, X.BSV when odd; 0 and
// nothing shown for no bytes.
int screen_image_input(const std::uint8_t* data, std::size_t size);
// The bytes through the ANSI console driver; 0.
int console_input(const std::uint8_t* data, std::size_t size);
// kit_check_picture of the rest of the bytes as X.PCX, X.GIF, X.PNG or X.JPG by the first byte's
// low two bits, the SVGA modes on offer when its next bit is set; the verdict (0 for none).
int picture_check_input(const std::uint8_t* data, std::size_t size);
// The bytes as a press record read back to resume from (frontend/record/record_reader.h): 1 when
// it can be resumed from, else 0.
int record_input(const std::uint8_t* data, std::size_t size);
// The bytes as a scenario script (frontend/script/script.h): 1 when it parses, else 0. Aborts when
// a script that parses has times that go backwards or past the limit.
int script_input(const std::uint8_t* data, std::size_t size);
// The bytes as the real program's command line, one argument between NUL bytes (at most 64), its
// output kept off the terminal: the CommandLineResult as a number. Aborts when a line that runs
// has options outside what their checks allow.
int command_line_input(const std::uint8_t* data, std::size_t size);
// Buzzer events, after a first byte of choices (its low two bits the tie window): the first half
// of the rest as a FIFO buzzer's byte stream, fed in two pieces; the second half as an event
// device's events through its assembler, and each of those events also as a report handed to
// the merge straight (stamped with its seconds field as microseconds, the value its buttons).
// All three devices' reports go through one merge; the number of changes it gives. Aborts when
// the merge keeps a report after every one fell due.
int buzzer_events_input(const std::uint8_t* data, std::size_t size);

}  // namespace qbfuzz
