// What a buzzer device is, as the reports about it and the press record name it.
#pragma once

#include <string>

namespace linux_input {

enum class DeviceSource : unsigned char {
    Evdev,     // a kernel event device read with libevdev, kernel time stamps
    Fifo,      // a FIFO of raw input events (QUIZBELL_INPUT_DIR), time stamps as written
    Sdl,       // a device only SDL's joystick events could reach, stamped when taken in
    Keyboard,  // the keyboard buzzers F5-F8, stamped with their SDL event time
    Phone,     // a phone's page, stamped at the touch and converted through its clock offset
};

struct DeviceInfo {
    std::string path;  // the device node or FIFO; empty where there is none
    std::string name;  // as the device names itself
    DeviceSource source = DeviceSource::Evdev;
    int button_count = 0;
};

// "evdev", "sdl", "keyboard" or "phone": the record's word for a source (a FIFO speaks the event protocol).
const char* source_word(DeviceSource source);

}  // namespace linux_input
