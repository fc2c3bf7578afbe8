// What every fuzz harness shares: a machine with its console kept off stdout, and a scratch
// directory (the current directory while the harness runs) for the files an input becomes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qbfuzz {

// Once per process: stops console passthrough, resets the virtual machine and the settings, and
// makes a fresh scratch directory the current directory.
void start_machine();

// Before each input: the settings, the media lists and the display as at start.
void reset_machine();

// Writes bytes to a file of that name in the scratch directory (replacing it).
void write_file(const char* name, const std::uint8_t* data, std::size_t size);

}  // namespace qbfuzz
