#include "pc/font.h"

namespace pc {
namespace {
std::uint8_t g_blank[16] = {};
}
// TODO(display): read default8x16.psf(.gz).
bool load_font(std::string& message) {
    message.clear();
    return true;
}
bool font_loaded() { return false; }
const std::uint8_t* glyph(std::uint8_t) { return g_blank; }
}  // namespace pc
