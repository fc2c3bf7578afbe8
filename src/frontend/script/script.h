// A scenario script: the inputs of one scripted run.
//
//   # comment
//   port absent|present        (before the first timed line; default present)
//   mouse absent|present       (before the first timed line; default present)
//   T press B | T release B    contestant button B (1-4)
//   T key K                    one keystroke: a character, space, Enter Esc Backspace Tab F1..F10
//                              Up Down Left Right Home End PgUp PgDn Ins Delete
//   T type TEXT                each character of the rest of the line ("#" included)
//   T mouse left|right|middle down|up
//   T snap NAME                NAME.png and NAME.txt of the display, NAME.host.txt of the host view
//   T stop                     end the program there through its exit routines
//
// T is a virtual millisecond count that never decreases, at most kMaxTimeMs (a week: a run to a
// later time would run for days and write a log of terabytes). Inputs with the same T are applied
// together (two buttons pressed at the same T are one port change). After the last line the run
// goes on for 60 virtual seconds, then stops as for "stop".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace script {

inline constexpr std::int64_t kMaxTimeMs = std::int64_t{7} * 24 * 60 * 60 * 1000;

enum class EventKind { Press, Release, Keys, MouseDown, MouseUp, Snap, Stop };

struct Event {
    std::int64_t time_ms = 0;
    EventKind kind = EventKind::Stop;
    int button = 0;                   // Press/Release: 1-4; Mouse*: the driver's button bit
    std::vector<std::uint8_t> codes;  // Keys: DOS keystroke codes (0, scan for extended keys)
    std::string name;                 // Snap
};

struct Script {
    bool port_present = true;
    bool mouse_present = true;
    std::vector<Event> events;
};

// Parses a script's text; false with a message naming the line for anything it cannot read.
bool parse_script(const std::string& text, Script& out, std::string& error);

}  // namespace script
