#include "pc/wide_display.h"

#include <algorithm>

namespace pc {
namespace {

WideDisplay g_wide_display;

}  // namespace

void set_wide_display(WideDisplay display) {
    g_wide_display = {std::max(display.width, 0), std::max(display.height, 0)};
}

WideDisplay wide_display() { return g_wide_display; }

}  // namespace pc
