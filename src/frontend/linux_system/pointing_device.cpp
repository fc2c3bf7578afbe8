#include "frontend/linux_system/pointing_device.h"

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <string>

namespace linux_system {
namespace {

bool kernel_lists_a_mouse() {
    std::ifstream devices("/proc/bus/input/devices");
    std::string line;
    while (std::getline(devices, line)) {
        // e.g. "H: Handlers=mouse0 event5"
        if (line.rfind("H: Handlers=", 0) != 0) continue;
        for (std::size_t at = line.find("mouse"); at != std::string::npos; at = line.find("mouse", at + 1))
            if (at + 5 < line.size() && line[at + 5] >= '0' && line[at + 5] <= '9') return true;
    }
    return false;
}

bool desktop_session() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

}  // namespace

bool system_has_pointing_device() { return kernel_lists_a_mouse() || desktop_session(); }

}  // namespace linux_system
