#include "media/show_file.h"

#include "kit/kit.h"
// TODO(display)
std::array<std::uint8_t, kFileBufferBytes> FileBuffer{};
int show_file(const char*) { return -1; }
int show_picture(const char*) { return -1; }
void set_text_mode() { kit_set_mode(kKitTextMode80); }
void set_text_mode_40() { kit_set_mode(kKitTextMode40); }
void restore_text_mode() { kit_set_mode(kKitTextMode80); kit_reset(); }
void enable_svga() { kit_svga_init(1); }
