#include "kit/kit.h"

#include "pc/video.h"
// TODO(display): the whole kit.
int kit_set_mode(int mode) {
    pc::set_video_mode(mode == 0 ? pc::text_mode_40() : pc::text_mode_80());
    return 0;
}
int kit_test_mode(int, int) { return 0; }
int kit_pcx_header(const char*, std::uint8_t*) { return -1; }
int kit_pcx_mode(const std::uint8_t*) { return -1; }
int kit_show_pcx(const char*, int) { return -1; }
int kit_show_gif(const char*, int) { return -1; }
int kit_svga_init(int) { return 0; }
int kit_reset() { return 0; }
