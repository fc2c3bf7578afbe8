// What the show could use on this machine, for the quiz check (quizbell --check): the buzzer
// devices, the sound device and the host's own sounds, the keyboard LEDs and the console font.
// Only the frontend knows all but the font; it is asked through the host seam. Nothing is opened for longer than the
// look takes, and no window is opened.
#pragma once

#include <string>
#include <vector>

namespace pc {

// One of the host's own sounds (--sounds), by the signal it stands for.
struct SoundFile {
    std::string name;     // the signal: "buzz", "correct", "incorrect", "warn"
    std::string file;     // its file in the folder; empty: none there, the tone stays
    int length_ms = 0;    // how long it plays
    std::string problem;  // why it cannot be played; empty when it can
};

// One buzzer device the frontend can see.
struct BuzzerDevice {
    std::string name;           // as the device calls itself
    std::string place;          // where it was found ("/dev/input/event5"); may be empty
    bool time_stamped = false;  // its presses are read with the time stamps of the device's reports
    std::string note;           // how it is read when not time-stamped, or why it cannot be read
};

struct Equipment {
    std::vector<BuzzerDevice> buzzers;
    std::string buzzers_note;  // what stands in when none is seen, or how they were looked for

    bool sound = false;        // a sound device opened
    std::string sound_device;  // its name (and driver), or why none opened

    bool leds = false;                  // the lock LEDs of at least one keyboard can be set
    std::string leds_note;              // which keyboards, or why not and what to do
    bool handset_lights_found = false;  // a buzz handset set with lights is attached
    bool handset_lights = false;        // and its lights can be set
    std::string handset_lights_note;    // where they are, or why they cannot be set

    bool sounds_given = false;      // --sounds named a folder
    std::string sounds_dir;         // that folder
    std::vector<SoundFile> sounds;  // each signal, in the order buzz, correct, incorrect, warn

    bool font = false;      // the console font the screen is drawn with was found
    std::string font_note;  // the message that names what to install, when not
};

// Looks at the machine once. The caller owns the result.
Equipment survey_equipment();

}  // namespace pc
