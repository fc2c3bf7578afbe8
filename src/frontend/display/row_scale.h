// One row of 32-bit pixels scaled nearest neighbour: each output pixel the image row's pixel at
// its column. The scaler's inner loop, on x86-64 by byte shuffles where the processor has them.
#pragma once

#include <cstdint>
#include <vector>

namespace display {

// Output columns in steps of four, each step's four pixels taken from the four image pixels from
// start on: a shuffle of them (start -1: a step of columns further apart, taken one by one).
struct ShuffleStep {
    alignas(16) std::uint8_t bytes[16] = {};
    int start = -1;
};

// How each row of one rectangle is scaled: count output pixels of image columns columns (kept by
// the caller), of rows image_w pixels long.
struct RowScaler {
    const int* columns = nullptr;
    int count = 0;
    std::vector<ShuffleStep> steps;  // none: pixel by pixel
};

// Whether this processor scales by shuffles (SSSE3, chosen at run time: the program is built for
// the baseline instruction set).
bool row_shuffles_available();

// shuffle false: pixel by pixel, whatever the processor.
RowScaler row_scaler(const int* columns, int count, int image_w, bool shuffle = row_shuffles_available());

// The row of image pixels line scaled into count pixels at dest.
void scale_row(const RowScaler& rows, const std::uint32_t* line, std::uint32_t* dest);

// Copies count pixels from from to dest, a window's row: a wide one, on x86-64, around the caches
// (whole lines of it straight to memory), as the display server reads the window's pixels from
// another core, and storing into lines it holds would first fetch them back.
void put_row(std::uint32_t* dest, const std::uint32_t* from, int count);
// The rows put are in memory before what follows (the window shown).
void end_rows();

}  // namespace display
