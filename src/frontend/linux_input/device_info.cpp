#include "frontend/linux_input/device_info.h"

namespace linux_input {

const char* source_word(DeviceSource source) {
    switch (source) {
        case DeviceSource::Sdl: return "sdl";
        case DeviceSource::Keyboard: return "keyboard";
        case DeviceSource::Evdev:
        case DeviceSource::Fifo: break;
    }
    return "evdev";
}

std::string terminal_text(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

}  // namespace linux_input
