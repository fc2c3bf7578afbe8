#include "pc/vga_registers.h"

#include "pc/platform.h"
#include "pc/video.h"

namespace pc {

void write_overscan_register(std::uint8_t colour) {
    set_overscan(colour);
    platform::border_sent(colour);
}

}  // namespace pc
