// The keyboard-set source: a buzzer set that is a USB keyboard (each button types a key), named
// on the command line (--keyboard-buzzers MATCH[:KEY,KEY,KEY,KEY]). Its event node is grabbed
// (EVIOCGRAB), so that its keys reach no one else (the desktop, the show's keyboard), and read on
// the input thread with the kernel's time stamps; the keys named, or the first four keys it
// offers in code order, are buzzers 1-4 whatever else is attached. The grab ends when the node is
// closed: at the source's stop, and by the kernel at any other end of the process. A set plugged
// in after the start is not looked for.
#pragma once

#include <string>
#include <vector>

#include "frontend/sources/source.h"

namespace sources::keyboard_set {

inline constexpr SourceKind kKind{"keyboard-set", "keyboard set", "kernel time stamps, keyboard taken over",
                                  Stamps::Kernel, "key ",         1};
inline constexpr int kKeys = 4;

struct Spec {
    std::string match;      // a device name or a node's path, as --test-buzzers lists them
    std::vector<int> keys;  // up to four key codes; empty: the first four the device offers
};

// Reads MATCH[:KEY,...]: KEY is a key's name ("KEY_1", or "1"; any case). The MATCH is all of the
// text when what follows its last ':' is not a list of key names. False (message says why) for an
// empty MATCH, more than four keys or a key named twice.
bool parse_spec(const std::string& text, Spec& out, std::string& message);

// Before the source starts or lists: the set to take (match empty: none).
void configure(const Spec& spec);

// Starts with the set (grabbed and attached at once, or a message on stderr saying why not);
// lists it for --check.
extern const Source kSource;

// A keyboard there is (under dir, or /dev/input when empty), for the buzzer test's list.
struct Keyboard {
    std::string name;
    std::string path;
    std::vector<int> first_keys;  // the first four keys it offers, in code order
    int error = 0;                // errno when it cannot be opened
};
std::vector<Keyboard> list_keyboards(const std::string& dir);

// A key's name as parse_spec takes it ("KEY_1"); the number when it has none.
std::string key_name(int code);

}  // namespace sources::keyboard_set
