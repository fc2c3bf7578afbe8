#include "frontend/linux_input/device_info.h"

namespace linux_input {

const char* source_word(DeviceSource source) {
    switch (source) {
        case DeviceSource::Sdl: return "sdl";
        case DeviceSource::Keyboard: return "keyboard";
        case DeviceSource::Phone: return "phone";
        case DeviceSource::Evdev:
        case DeviceSource::Fifo: break;
    }
    return "evdev";
}

}  // namespace linux_input
