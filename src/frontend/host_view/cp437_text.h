// Outside text (device names, paths: UTF-8) in the CP437 cells of the host view.
#pragma once

#include <string>
#include <string_view>

namespace host_view {

// Each character of utf8 as its CP437 byte; a character CP437 has no glyph for, a control
// character or a broken sequence becomes '?'.
std::string utf8_to_cp437(std::string_view utf8);

}  // namespace host_view
