// Showing a GIF file in the current graphics mode: its first frame as a still, or an animation
// the adapter plays (kit_show_gif in kit.h says what shows). An animation shows as soon as its
// first frame is decoded: the rest of a large file is read, and the other frames decoded, in the
// adapter's steps while it plays (pc/animation.h); a decoded animation is kept for its next
// showing (gif_cache.h).
#pragma once

namespace kit {

// 0, -1 or -2 as kit_show_gif says; path names the file by its DOS name.
int show_gif(const char* path);

}  // namespace kit
