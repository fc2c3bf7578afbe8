// A decoded picture (palette indices and its palette) and the ways the kit puts one on screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pc/video.h"

namespace kit {

// Larger pictures are refused before anything is allocated for them.
inline constexpr int kMaxPictureSide = 4096;
// Larger files are refused before they are read.
inline constexpr long kMaxPictureFileBytes = 32L * 1024 * 1024;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices;  // width x height, row by row
    std::array<pc::Rgb, 256> palette{};
    int palette_size = 0;  // entries of palette to load; 0 keeps the mode's palette
};

// True when width x height is a size this kit will allocate for.
bool picture_size_ok(long width, long height);

// Reads a whole file, opened by its DOS name; false when it cannot be opened or read or is
// larger than kMaxPictureFileBytes.
bool read_file(const char* path, std::vector<std::uint8_t>& bytes);

// Loads the picture's palette into the adapter.
void load_palette(const Picture& picture);
// Copies the picture into the framebuffer with its top-left at (x, y), clipped to the screen.
void draw_at(const Picture& picture, int x, int y);
// Copies the picture centred on the screen, scaled down to fit (aspect kept, nearest neighbour)
// when larger than the screen.
void draw_fitted(const Picture& picture);

}  // namespace kit
