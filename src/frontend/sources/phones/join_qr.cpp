#include "frontend/sources/phones/join_qr.h"

#include <qrencode.h>

#include <memory>

namespace sources::phones {
namespace {

constexpr int kQuietModules = 4;
constexpr int kCellQuietModules = 2;

// CP437: full block, upper half, lower half, blank; light is drawn, dark is left as background.
constexpr char kBothLight = static_cast<char>(0xDB);
constexpr char kUpperLight = static_cast<char>(0xDF);
constexpr char kLowerLight = static_cast<char>(0xDC);
constexpr char kBothDark = ' ';

struct QrFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

bool QrCode::at(int row, int column) const {
    if (row < 0 || column < 0 || row >= size || column >= size) return false;
    return dark[(static_cast<std::size_t>(row) * static_cast<std::size_t>(size)) + static_cast<std::size_t>(column)];
}

bool qr_encode(std::string_view text, QrCode& out) {
    const std::string copy(text);
    const std::unique_ptr<QRcode, QrFree> code(QRcode_encodeString8bit(copy.c_str(), 0, QR_ECLEVEL_M));
    if (!code || code->width <= 0) return false;
    out.size = code->width;
    out.dark.assign(static_cast<std::size_t>(out.size) * static_cast<std::size_t>(out.size), false);
    // Bit 0 of each byte is the module's colour; the others say what part of the code it is.
    for (std::size_t i = 0; i < out.dark.size(); ++i) out.dark[i] = (code->data[i] & 1) != 0;
    return true;
}

std::vector<std::uint8_t> qr_picture(const QrCode& code, int module_px, int& width) {
    const int modules = code.size + 2 * kQuietModules;
    width = modules * module_px;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(width), 255);
    for (int y = 0; y < width; ++y)
        for (int x = 0; x < width; ++x)
            if (code.at(y / module_px - kQuietModules, x / module_px - kQuietModules))
                pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width)) + static_cast<std::size_t>(x)] =
                    0;
    return pixels;
}

std::vector<std::string> qr_cells(const QrCode& code) {
    const int modules = code.size + 2 * kCellQuietModules;
    std::vector<std::string> rows;
    for (int top = 0; top < modules; top += 2) {
        std::string row;
        for (int column = 0; column < modules; ++column) {
            const bool upper = !code.at(top - kCellQuietModules, column - kCellQuietModules);
            const bool lower = top + 1 < modules && !code.at(top + 1 - kCellQuietModules, column - kCellQuietModules);
            row += upper && lower ? kBothLight : upper ? kUpperLight : lower ? kLowerLight : kBothDark;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace sources::phones
