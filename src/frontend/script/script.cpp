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

// What follows a timed line's verb: the rest after exactly one blank ("type" keeps every further
// character, blanks included) and its first three words.
struct Args {
    std::string rest;
    std::string first, second, extra;
};

bool button_event(EventKind kind, const Args& a, Event& event) {
    if (a.first.size() != 1 || a.first[0] < '1' || a.first[0] > '4' || !a.second.empty()) return false;
    event.kind = kind;
    event.button = a.first[0] - '0';
    return true;
}

bool press(const Args& a, Event& event) { return button_event(EventKind::Press, a, event); }
bool release(const Args& a, Event& event) { return button_event(EventKind::Release, a, event); }

bool key(const Args& a, Event& event) {
    event.kind = EventKind::Keys;
    return !a.first.empty() && a.second.empty() && key_codes(a.first, event.codes);
}

bool type(const Args& a, Event& event) {
    event.kind = EventKind::Keys;
    for (char c : a.rest) event.codes.push_back(static_cast<std::uint8_t>(c));
    return !event.codes.empty();
}

bool mouse(const Args& a, Event& event) {
    if (a.first == "left")
        event.button = pc::kMouseLeft;
    else if (a.first == "right")
        event.button = pc::kMouseRight;
    else if (a.first == "middle")
        event.button = pc::kMouseMiddle;
    else
        return false;
    if (a.second == "down")
        event.kind = EventKind::MouseDown;
    else if (a.second == "up")
        event.kind = EventKind::MouseUp;
    else
        return false;
    return a.extra.empty();
}

bool snap(const Args& a, Event& event) {
    event.kind = EventKind::Snap;
    event.name = a.first;
    return !a.first.empty() && a.second.empty();
}

bool stop(const Args& a, Event& event) {
    event.kind = EventKind::Stop;
    return a.first.empty();
}

struct Verb {
    const char* name;
    bool (*parse)(const Args& args, Event& event);
};

constexpr Verb kVerbs[] = {{"press", press}, {"release", release}, {"key", key},  {"type", type},
                           {"mouse", mouse}, {"snap", snap},       {"stop", stop}};

// "T verb ...": the time (at most 15 digits), blanks, the verb and what it takes.
bool parse_timed(const std::string& line, Event& event) {
    std::size_t pos = 0;
    while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9') ++pos;
    if (pos == 0 || pos > 15) return false;
    event.time_ms = std::strtoll(line.substr(0, pos).c_str(), nullptr, 10);
    while (pos < line.size() && line[pos] == ' ') ++pos;
    const std::size_t verb_end = line.find(' ', pos);
    const std::string verb = line.substr(pos, verb_end == std::string::npos ? std::string::npos : verb_end - pos);
    Args args;
    args.rest = verb_end == std::string::npos ? "" : line.substr(verb_end + 1);
    std::istringstream words(args.rest);
    words >> args.first >> args.second >> args.extra;
    for (const Verb& v : kVerbs)
        if (verb == v.name) return v.parse(args, event);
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

// Takes off the line's end, its comment and its blanks; false when nothing is left. A comment runs
// from "#" to the end of the line, except in a "type" line, whose text is every character after
// the verb, "#" and trailing blanks included.
bool strip(std::string& line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const bool typed = is_type_line(line);
    if (!typed) {
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
    }
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    line.erase(0, first);
    if (!typed) line.erase(line.find_last_not_of(" \t") + 1);
    return true;
}

// Each gives null when the line went into the script, else what is wrong with it.
const char* add_timed(const std::string& line, Script& out) {
    Event event;
    if (!parse_timed(line, event)) return "cannot read";
    if (event.time_ms > kMaxTimeMs) return "time beyond a week (604800000 ms)";
    if (!out.events.empty() && event.time_ms < out.events.back().time_ms) return "time goes backwards";
    out.events.push_back(std::move(event));
    return nullptr;
}

const char* add_setting(const std::string& line, Script& out) {
    if (!out.events.empty()) return "settings must come before the first timed line";
    std::istringstream words(line);
    std::string what, value, extra;
    words >> what >> value >> extra;
    bool present = false;
    if (!extra.empty() || !parse_presence(value, present)) return "cannot read";
    if (what == "port")
        out.port_present = present;
    else if (what == "mouse")
        out.mouse_present = present;
    else
        return "unknown setting";
    return nullptr;
}

}  // namespace

bool parse_script(const std::string& text, Script& out, std::string& error) {
    out = Script{};
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!strip(line)) continue;
        const char* wrong = is_digit(line[0]) ? add_timed(line, out) : add_setting(line, out);
        if (wrong != nullptr) {
            error = "script line " + std::to_string(number) + ": " + wrong + ": " + line;
            return false;
        }
    }
    return true;
}

}  // namespace script
