// The SDL frontend's answer to the quiz check: the buzzer devices and how they will be read,
// whether the sound device opens, and which keyboards' lock LEDs the program may set. No window
// is opened.
#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "frontend/linux_system/handset_lights.h"
#include "frontend/linux_system/led_survey.h"
#include "frontend/sdl/audio.h"
#include "frontend/sdl/buzzers.h"
#include "frontend/sound/host_sounds.h"
#include "frontend/sources/keyboard_set/keyboard_set.h"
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
        if (!status.stamped && status.info.kind == &sources::keyboard_set::kKind) {
            // A keyboard set is never SDL's: not taken over, it would type into the show.
            device.note = status.why + ": " + std::strerror(status.error) + "; the set is not read";
        } else if (!status.stamped) {
            device.note = status.why + ": " + std::strerror(status.error) + "; " +
                          (joystick != nullptr ? kThroughSdl : "SDL cannot open it either: its presses are lost");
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

}  // namespace

Equipment survey_equipment() {
    Equipment equipment;
    equipment.buzzers = buzzer_devices();
    if (equipment.buzzers.empty()) equipment.buzzers_note = "the keys F5 to F8 are buzzers 1 to 4";
    survey_sound(equipment);
    sound::describe_host_sounds(equipment);
    linux_system::survey_lock_leds(equipment);
    const linux_system::LightsSurvey lights = linux_system::survey_handset_lights();
    equipment.handset_lights_found = lights.found;
    equipment.handset_lights = lights.writable;
    equipment.handset_lights_note = lights.note;
    return equipment;
}

}  // namespace pc::platform
