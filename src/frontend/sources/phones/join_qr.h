// The joining URL as a QR code (libqrencode), for a phone's camera to read off the host's screen:
// its modules, and those drawn as a picture or as text cells of half blocks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sources::phones {

// A QR code's modules, row by row: size x size, true for dark.
struct QrCode {
    int size = 0;
    std::vector<bool> dark;
    bool at(int row, int column) const;  // false outside the code (its quiet zone)
};

// Encodes text (8-bit, error correction level M: a quarter of the code may be smudged). False when
// it does not fit a QR code or libqrencode fails.
bool qr_encode(std::string_view text, QrCode& out);

// The code as a grey picture, black on white, module_px pixels a module, with the quiet zone of 4
// modules around it that readers need: width x width bytes, 0 black, 255 white.
std::vector<std::uint8_t> qr_picture(const QrCode& code, int module_px, int& width);

// The code as rows of CP437 cells, two modules a cell (upper and lower half blocks), dark modules
// drawn in the text's background colour on a light foreground, with a quiet zone of 2 modules.
std::vector<std::string> qr_cells(const QrCode& code);

}  // namespace sources::phones
