// The SDL frontend's answer to the quiz check: the buzzer devices and how they will be read,
// whether the sound device opens, and which keyboards' lock LEDs the program may set. No window
// is opened.
#include <SDL.h>
#include <dirent.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/sdl/audio.h"
#include "frontend/sdl/buzzers.h"
#include "pc/platform.h"

namespace pc::platform {
namespace {

constexpr const char* kThroughSdl = "read through SDL's joystick events: presses taken in together are a tie";

struct SdlJoystick {
    std::string path;
    std::string name;
    bool listed = false;  // the event reader listed it too
};

std::vector<SdlJoystick> sdl_joysticks() {
    std::vector<SdlJoystick> joysticks;
    SDL_JoystickUpdate();
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        const char* path = SDL_JoystickPathForIndex(i);
        const char* name = SDL_JoystickNameForIndex(i);
        joysticks.push_back({path != nullptr ? path : "", name != nullptr ? name : "joystick"});
    }
    return joysticks;
}

// The buzzer devices and how each will be read: with time stamps by the input thread, or, where it
// cannot open one, through SDL (which also names the devices the thread could not open).
std::vector<BuzzerDevice> buzzer_devices() {
    std::vector<SdlJoystick> joysticks = sdl_joysticks();
    std::vector<BuzzerDevice> devices;
    for (const sources::DeviceStatus& status : sdl::buzzer_device_list()) {
        BuzzerDevice device{status.info.name, status.info.path, status.stamped, ""};
        SdlJoystick* joystick = nullptr;
        for (SdlJoystick& j : joysticks)
            if (!j.path.empty() && j.path == status.info.path) joystick = &j;
        if (joystick != nullptr) {
            joystick->listed = true;
            if (device.name.empty()) device.name = joystick->name;
        }
        if (device.name.empty()) device.name = "buzzer device";
        if (!status.stamped) {
            device.note = status.why + ": " + std::strerror(status.error) + "; " +
                          (joystick != nullptr ? kThroughSdl : "not read at all");
        }
        devices.push_back(std::move(device));
    }
    for (const SdlJoystick& j : joysticks)
        if (!j.listed) devices.push_back({j.name, j.path, false, kThroughSdl});
    return devices;
}

// Opens the sound device as the show does (it plays silence meanwhile), and closes it again.
void survey_sound(Equipment& equipment) {
    equipment.sound = sdl::audio_open(0);
    if (!equipment.sound) {
        const char* error = SDL_GetError();
        equipment.sound_device = error != nullptr && *error != '\0' ? error : "no sound device opened";
        return;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    equipment.sound_device = std::string(driver != nullptr ? driver : "SDL") + " driver";
    char* name = nullptr;
    SDL_AudioSpec spec{};
    if (SDL_GetDefaultAudioInfo(&name, &spec, 0) == 0 && name != nullptr) {
        equipment.sound_device += ", default device \"" + std::string(name) + "\"";
        SDL_free(name);
    }
    sdl::audio_close();
}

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

// Keyboards with lock LEDs, as the kernel lists them in sysfs (nothing is opened), and whether the
// program may write to each one's event device, as it must to set them.
void survey_leds(Equipment& equipment) {
    DIR* dir = ::opendir("/sys/class/input");
    std::string settable;
    std::string refused;
    std::string group;  // of the first device that refused
    if (dir != nullptr) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string event = entry->d_name;
            if (event.rfind("event", 0) != 0) continue;
            const std::string sys = "/sys/class/input/" + event + "/device/";
            if (!has_lock_leds(read_line(sys + "capabilities/led"))) continue;
            const std::string device = "/dev/input/" + event;
            const bool writable = ::access(device.c_str(), W_OK) == 0;
            if (!writable && group.empty()) group = owning_group(device);
            std::string& into = writable ? settable : refused;
            into += (into.empty() ? "" : ", ") + read_line(sys + "name") + " " + device;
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

}  // namespace

Equipment survey_equipment() {
    Equipment equipment;
    equipment.buzzers = buzzer_devices();
    if (equipment.buzzers.empty()) equipment.buzzers_note = "the keys F5 to F8 are buzzers 1 to 4";
    survey_sound(equipment);
    survey_leds(equipment);
    return equipment;
}

}  // namespace pc::platform
