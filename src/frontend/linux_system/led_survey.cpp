#include "frontend/linux_system/led_survey.h"

#include <dirent.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace linux_system {
namespace {

std::string read_line(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

std::string owning_group(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return "";
    const group* entry = ::getgrgid(info.st_gid);
    return entry != nullptr ? entry->gr_name : "";
}

// The kernel's LED capability of an input device: hex words, the lowest bits last.
bool has_lock_leds(const std::string& capability) {
    const std::size_t last = capability.find_last_of(' ');
    const std::string word = last == std::string::npos ? capability : capability.substr(last + 1);
    if (word.empty()) return false;
    const unsigned long bits = std::strtoul(word.c_str(), nullptr, 16);
    const unsigned long num_and_caps = 0x3;  // LED_NUML 0, LED_CAPSL 1
    return (bits & num_and_caps) == num_and_caps;
}

}  // namespace

void survey_lock_leds(pc::Equipment& equipment, const InputPlaces& places) {
    DIR* dir = ::opendir(places.listed.c_str());
    std::string settable;
    std::string refused;
    std::string group;  // of the first device that refused
    if (dir != nullptr) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string event = entry->d_name;
            if (event.rfind("event", 0) != 0) continue;
            const std::string sys = places.listed + "/" + event + "/device/";
            if (!has_lock_leds(read_line(sys + "capabilities/led"))) continue;
            const std::string device = places.devices + "/" + event;
            const bool writable = ::access(device.c_str(), W_OK) == 0;
            if (!writable && group.empty()) group = owning_group(device);
            std::string& into = writable ? settable : refused;
            if (!into.empty()) into += ", ";
            into.append(read_line(sys + "name")).append(" ").append(device);
        }
        ::closedir(dir);
    }
    equipment.leds = !settable.empty();
    if (equipment.leds)
        equipment.leds_note = settable;
    else if (!refused.empty())
        equipment.leds_note = "may not write to " + refused + ": join the group " +
                              (group.empty() ? std::string("that owns them") : "'" + group + "'") +
                              ", then log in again";
    else
        equipment.leds_note = "no keyboard with lock LEDs found";
}

}  // namespace linux_system
