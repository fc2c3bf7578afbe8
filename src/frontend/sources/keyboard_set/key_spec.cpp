// --keyboard-buzzers' text: MATCH[:KEY,KEY,KEY,KEY].
#include <libevdev/libevdev.h>

#include <algorithm>
#include <cctype>

#include "frontend/sources/keyboard_set/keyboard_set.h"

namespace sources::keyboard_set {
namespace {

int key_code(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (name.rfind("KEY_", 0) != 0 && name.rfind("BTN_", 0) != 0) name = "KEY_" + name;
    return libevdev_event_code_from_name(EV_KEY, name.c_str());
}

// The key codes of a comma-separated list; false when any is not a key's name.
bool key_list(const std::string& text, std::vector<int>& codes) {
    std::size_t at = 0;
    for (;;) {
        const std::size_t comma = text.find(',', at);
        const int code = key_code(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        if (code < 0) return false;
        codes.push_back(code);
        if (comma == std::string::npos) return true;
        at = comma + 1;
    }
}

}  // namespace

bool parse_spec(const std::string& text, Spec& out, std::string& message) {
    out = Spec{};
    out.match = text;
    const std::size_t colon = text.rfind(':');
    if (colon != std::string::npos) {
        std::vector<int> codes;
        if (key_list(text.substr(colon + 1), codes)) {
            out.match = text.substr(0, colon);
            out.keys = std::move(codes);
        }
    }
    if (out.match.empty()) {
        message = "--keyboard-buzzers: no device named before the keys";
        return false;
    }
    if (out.keys.size() > static_cast<std::size_t>(kKeys)) {
        message = "--keyboard-buzzers: more than four keys";
        return false;
    }
    for (std::size_t i = 0; i < out.keys.size(); ++i)
        if (std::count(out.keys.begin(), out.keys.end(), out.keys[i]) > 1) {
            message = "--keyboard-buzzers: " + key_name(out.keys[i]) + " is named twice";
            return false;
        }
    return true;
}

std::string key_name(int code) {
    const char* name = libevdev_event_code_get_name(EV_KEY, static_cast<unsigned>(code));
    return name != nullptr ? name : std::to_string(code);
}

}  // namespace sources::keyboard_set
