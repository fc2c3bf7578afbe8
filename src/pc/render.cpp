#include "pc/render.h"

namespace pc {
// TODO(display): the renderer.
void render_display(DisplayFrame& out, bool) { out = DisplayFrame{}; }
void render_active(RgbaImage& out, bool) { out = RgbaImage{}; }
}  // namespace pc
