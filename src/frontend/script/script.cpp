#include "frontend/script/script.h"

#include <cstdlib>
#include <sstream>
#include <utility>

#include "pc/keyboard.h"
#include "pc/mouse.h"

namespace script {
namespace {

struct NamedKey {
    const char* name;
    std::vector<std::uint8_t> codes;
};

const std::vector<NamedKey>& named_keys() {
    static const std::vector<NamedKey> keys = {
        {"space", {' '}},
        {"Enter", {pc::kKeyEnter}},
        {"Esc", {pc::kKeyEscape}},
        {"Backspace", {pc::kKeyBackspace}},
        {"Tab", {pc::kKeyTab}},
        {"F1", {0, pc::kScanF1}},
        {"F2", {0, pc::kScanF1 + 1}},
        {"F3", {0, pc::kScanF1 + 2}},
        {"F4", {0, pc::kScanF1 + 3}},
        {"F5", {0, pc::kScanF1 + 4}},
        {"F6", {0, pc::kScanF1 + 5}},
        {"F7", {0, pc::kScanF1 + 6}},
        {"F8", {0, pc::kScanF1 + 7}},
        {"F9", {0, pc::kScanF1 + 8}},
        {"F10", {0, pc::kScanF10}},
        {"Up", {0, pc::kScanUp}},
        {"Down", {0, pc::kScanDown}},
        {"Left", {0, pc::kScanLeft}},
        {"Right", {0, pc::kScanRight}},
        {"Home", {0, pc::kScanHome}},
        {"End", {0, pc::kScanEnd}},
        {"PgUp", {0, pc::kScanPgUp}},
        {"PgDn", {0, pc::kScanPgDn}},
        {"Ins", {0, pc::kScanInsert}},
        {"Delete", {0, pc::kScanDelete}},
    };
    return keys;
}

bool key_codes(const std::string& word, std::vector<std::uint8_t>& codes) {
    for (const NamedKey& key : named_keys()) {
        if (word == key.name) {
            codes = key.codes;
            return true;
        }
    }
    if (word.size() == 1) {
        codes = {static_cast<std::uint8_t>(word[0])};
        return true;
    }
    return false;
}

bool parse_presence(const std::string& word, bool& out) {
    if (word == "present")
        out = true;
    else if (word == "absent")
        out = false;
    else
        return false;
    return true;
}

bool parse_timed(const std::string& line, Event& event) {
    std::size_t pos = 0;
    while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9') ++pos;
    if (pos == 0 || pos > 15) return false;
    event.time_ms = std::strtoll(line.substr(0, pos).c_str(), nullptr, 10);
    while (pos < line.size() && line[pos] == ' ') ++pos;
    const std::size_t verb_end = line.find(' ', pos);
    const std::string verb = line.substr(pos, verb_end == std::string::npos ? std::string::npos : verb_end - pos);
    // The rest after exactly one blank: "type" keeps every further character, blanks included.
    const std::string rest = verb_end == std::string::npos ? "" : line.substr(verb_end + 1);
    std::istringstream words(rest);
    std::string first, second, extra;
    words >> first >> second >> extra;

    if (verb == "press" || verb == "release") {
        if (first.size() != 1 || first[0] < '1' || first[0] > '4' || !second.empty()) return false;
        event.kind = verb == "press" ? EventKind::Press : EventKind::Release;
        event.button = first[0] - '0';
        return true;
    }
    if (verb == "key") {
        event.kind = EventKind::Keys;
        return !first.empty() && second.empty() && key_codes(first, event.codes);
    }
    if (verb == "type") {
        event.kind = EventKind::Keys;
        for (char c : rest) event.codes.push_back(static_cast<std::uint8_t>(c));
        return !event.codes.empty();
    }
    if (verb == "mouse") {
        if (first == "left")
            event.button = pc::kMouseLeft;
        else if (first == "right")
            event.button = pc::kMouseRight;
        else if (first == "middle")
            event.button = pc::kMouseMiddle;
        else
            return false;
        if (second == "down")
            event.kind = EventKind::MouseDown;
        else if (second == "up")
            event.kind = EventKind::MouseUp;
        else
            return false;
        return extra.empty();
    }
    if (verb == "snap") {
        event.kind = EventKind::Snap;
        event.name = first;
        return !first.empty() && second.empty();
    }
    if (verb == "stop") {
        event.kind = EventKind::Stop;
        return first.empty();
    }
    return false;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A timed line whose verb is "type": a time, blanks, then "type" and a blank.
bool is_type_line(const std::string& line) {
    std::size_t pos = line.find_first_not_of(" \t");
    if (pos == std::string::npos || !is_digit(line[pos])) return false;
    while (pos < line.size() && is_digit(line[pos])) ++pos;
    while (pos < line.size() && line[pos] == ' ') ++pos;
    return line.compare(pos, 5, "type ") == 0;
}

}  // namespace

bool parse_script(const std::string& text, Script& out, std::string& error) {
    out = Script{};
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A comment runs from "#" to the end of the line, except in a "type" line, whose text is
        // every character after the verb, "#" included.
        const bool typed = is_type_line(line);
        if (!typed) {
            const std::size_t hash = line.find('#');
            if (hash != std::string::npos) line.erase(hash);
        }
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        line.erase(0, first);
        if (!typed) line.erase(line.find_last_not_of(" \t") + 1);

        const auto fail = [&](const char* what) {
            error = "script line " + std::to_string(number) + ": " + what + ": " + line;
            return false;
        };
        if (line[0] >= '0' && line[0] <= '9') {
            Event event;
            if (!parse_timed(line, event)) return fail("cannot read");
            if (!out.events.empty() && event.time_ms < out.events.back().time_ms) return fail("time goes backwards");
            out.events.push_back(std::move(event));
            continue;
        }
        if (!out.events.empty()) return fail("settings must come before the first timed line");
        std::istringstream words(line);
        std::string what, value, extra;
        words >> what >> value >> extra;
        bool present = false;
        if (!extra.empty() || !parse_presence(value, present)) return fail("cannot read");
        if (what == "port")
            out.port_present = present;
        else if (what == "mouse")
            out.mouse_present = present;
        else
            return fail("unknown setting");
    }
    return true;
}

}  // namespace script
