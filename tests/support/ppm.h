// Binary PPM pictures (P6), as the tests' encoders (ImageMagick, netpbm) and ImageMagick's import
// write them: 8 or 16 bits a channel, read as 8 (the high byte of 16).
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace qbtest {

struct Ppm {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // width x height pixels of red, green and blue, row by row
};

// False (and image as it was) when the file is no whole P6 picture.
inline bool read_ppm(const std::string& path, Ppm& image) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, max_value = 0;
    in >> magic >> width >> height >> max_value;
    if (!in || magic != "P6" || (max_value != 255 && max_value != 65535) || width <= 0 || height <= 0) return false;
    in.get();
    const std::size_t samples = 3 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const std::size_t bytes_per_sample = max_value == 255 ? 1 : 2;
    std::vector<std::uint8_t> raw(samples * bytes_per_sample);
    in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
    if (!in) return false;
    image.width = width;
    image.height = height;
    image.rgb.resize(samples);
    for (std::size_t i = 0; i < samples; ++i) image.rgb[i] = raw[i * bytes_per_sample];  // high byte first
    return true;
}

}  // namespace qbtest
