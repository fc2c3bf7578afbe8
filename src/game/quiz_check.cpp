#include "game/quiz_check.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "config/given_names.h"
#include "config/listed_files.h"
#include "config/unknown_words.h"
#include "game/name_hints.h"
#include "game/settings.h"
#include "game/startup.h"
#include "media/media_check.h"
#include "media/show_file.h"
#include "pc/ascii.h"
#include "pc/console_out.h"
#include "pc/cp437.h"
#include "pc/dir_names.h"
#include "pc/equipment.h"
#include "pc/mouse.h"

namespace {

constexpr int kRunsAsWritten = 0;
constexpr int kWillNotRunAsWritten = 1;

// Lists each listing whose file will not show as intended; true when there was none. A file listed
// several times is judged once and reported at every listing.
bool check_listed_files() {
    std::map<std::string, MediaVerdict> judged;
    int faults = 0, surprises = 0;
    std::string report, warnings;
    for (const ListedFile& listed : ListedFiles) {
        auto [at, added] = judged.try_emplace(listed.name);
        if (added) at->second = check_media_file(listed.name.c_str());
        if (!at->second.warning.empty()) {
            ++surprises;
            warnings += "  line " + std::to_string(listed.line) + ", " + listed.directive + ": " + listed.name + ": " +
                        at->second.warning + "\r\n";
        }
        if (at->second.as_intended) continue;
        ++faults;
        report += "  line " + std::to_string(listed.line) + ", " + listed.directive + ": " + listed.name + ": " +
                  at->second.problem + "\r\n";
    }
    const std::size_t count = ListedFiles.size();
    pc::console_print("Media files: %zu listed, ", count);
    if (faults == 0)
        pc::console_print("%s\r\n", count == 0 ? "nothing to show" : "each shows as intended");
    else
        pc::console_print("%d will not show as intended:\r\n%s", faults, report.c_str());
    // Shown as intended, but worth a look before the night.
    if (surprises != 0) pc::console_print("Media files that may surprise: %d\r\n%s", surprises, warnings.c_str());
    return faults == 0;
}

// The words of QUIZBELL.INI that no keyword abbreviates, each with the keyword it is nearest to.
void report_unknown_words() {
    if (UnknownWords.empty()) return;
    pc::console_print("Words QUIZBELL.INI does not know: %zu\r\n", UnknownWords.size());
    for (const UnknownWord& unknown : UnknownWords) {
        const std::string nearest = nearest_keyword(unknown.word);
        const std::string word = pc::terminal_text(unknown.word);
        if (nearest.empty())
            pc::console_print("  line %d, %s: no keyword is near it\r\n", static_cast<int>(unknown.line), word.c_str());
        else
            pc::console_print("  line %d, %s: did you mean %s?\r\n", static_cast<int>(unknown.line), word.c_str(),
                              nearest.c_str());
    }
}

// Listed files not found because a list cannot hold their names, each with how to rename it.
void report_unlistable_names() {
    std::map<std::string, std::vector<std::string>> folders;
    std::string report;
    int count = 0;
    for (const ListedFile& listed : ListedFiles) {
        if (listed.found) continue;
        const std::size_t slash = listed.name.find_last_of("\\/");
        const std::string dir = slash == std::string::npos ? std::string() : listed.name.substr(0, slash + 1);
        auto [at, added] = folders.try_emplace(dir);
        if (added) at->second = pc::dos_directory_names(dir);
        const std::string hint = name_hint(listed.name, at->second);
        if (hint.empty()) continue;
        ++count;
        report += "  line " + std::to_string(listed.line) + ", " + listed.directive + ": " +
                  pc::terminal_text(listed.name) + ": " + pc::terminal_text(hint) + "\r\n";
    }
    if (count != 0) pc::console_print("Names QUIZBELL.INI cannot hold: %d\r\n%s", count, report.c_str());
}

// The letters of a UTF-8 name the screen's code page lacks, each once, in UTF-8: "Ł, ő". Empty
// for a name of ASCII, one the code page holds, or bytes that are no UTF-8 (taken as CP437).
std::string letters_lacking(const std::string& text) {
    std::string lacking;
    std::vector<char32_t> seen;
    for (std::size_t at = 0; at < text.size();) {
        const auto code = pc::decode_utf8(text, at);
        if (!code) return {};
        if (pc::unicode_to_cp437(*code) || std::find(seen.begin(), seen.end(), *code) != seen.end()) continue;
        seen.push_back(*code);
        if (!lacking.empty()) lacking += ", ";
        pc::append_utf8(*code, lacking);
    }
    return lacking;
}

// Names with letters the screen cannot show, and what it shows instead.
void report_names_lacking_letters() {
    std::string report;
    int count = 0;
    for (const GivenName& given : GivenNames) {
        const std::string lacking = letters_lacking(given.text);
        if (lacking.empty()) continue;
        ++count;
        const std::string shown = pc::cp437_text_to_utf8(pc::text_to_cp437(given.text));
        report += "  line " + std::to_string(given.line) + ", NAME " + std::to_string(given.contestant) + ": \"" +
                  pc::terminal_text(given.text) + "\": the screen's code page lacks " + lacking + ": it shows as \"" +
                  pc::terminal_text(shown) + "\"\r\n";
    }
    if (count != 0) pc::console_print("Names with letters the screen lacks: %d\r\n%s", count, report.c_str());
}

void report_buzzers(const pc::Equipment& equipment) {
    if (equipment.buzzers.empty()) {
        pc::console_print("Buzzers: none seen (%s)\r\n", pc::terminal_text(equipment.buzzers_note).c_str());
        return;
    }
    pc::console_print("Buzzers: %zu seen\r\n", equipment.buzzers.size());
    for (const pc::BuzzerDevice& device : equipment.buzzers) {
        std::string line = "  " + pc::terminal_text(device.name);
        if (!device.place.empty()) line += " (" + pc::terminal_text(device.place) + ")";
        line += device.time_stamped ? ": read with time stamps" : ": not read with time stamps";
        if (!device.note.empty()) line += " (" + pc::terminal_text(device.note) + ")";
        pc::console_print("%s\r\n", line.c_str());
    }
}

// The host's own sounds (--sounds), each signal with its file and length, or the tone it keeps;
// true when each found can be played.
bool report_sounds(const pc::Equipment& equipment) {
    if (!equipment.sounds_given) return true;
    int found = 0, faults = 0;
    std::string report;
    for (const pc::SoundFile& sound : equipment.sounds) {
        report += "  " + sound.name + ": ";
        if (sound.file.empty()) {
            report += "none, the tone stays\r\n";
            continue;
        }
        ++found;
        report += pc::terminal_text(sound.file);
        if (sound.problem.empty()) {
            char length[32];
            std::snprintf(length, sizeof length, ", %d.%02d s\r\n", sound.length_ms / 1000,
                          sound.length_ms % 1000 / 10);
            report += length;
        } else {
            ++faults;
            report += " cannot be played: it " + pc::terminal_text(sound.problem) + "\r\n";
        }
    }
    pc::console_print("Sounds: %d found in %s\r\n%s", found, pc::terminal_text(equipment.sounds_dir).c_str(),
                      report.c_str());
    return faults == 0;
}

// True when each of the host's sounds found can be played.
bool report_equipment(const pc::Equipment& equipment) {
    report_buzzers(equipment);
    if (equipment.sound)
        pc::console_print("Sound: %s\r\n", pc::terminal_text(equipment.sound_device).c_str());
    else
        pc::console_print("Sound: none (%s): the tones will be silent\r\n",
                          pc::terminal_text(equipment.sound_device).c_str());
    const bool sounds_ok = report_sounds(equipment);
    if (equipment.leds)
        pc::console_print("Keyboard LEDs: can be set (%s)\r\n", pc::terminal_text(equipment.leds_note).c_str());
    else
        pc::console_print("Keyboard LEDs: cannot be set (%s): the window title shows them\r\n",
                          pc::terminal_text(equipment.leds_note).c_str());
    if (equipment.handset_lights_found)
        pc::console_print("Handset lights: %s (%s)\r\n", equipment.handset_lights ? "can be set" : "cannot be set",
                          pc::terminal_text(equipment.handset_lights_note).c_str());
    if (equipment.font)
        pc::console_print("Font: found\r\n");
    else
        pc::console_print("Font: %s\r\n", pc::terminal_text(equipment.font_note).c_str());
    return sounds_ok;
}

}  // namespace

int run_quiz_check() {
    // Where the mouse can only be known when the show starts, start-up's test of it passes here,
    // and the check says so instead.
    const bool mouse_later = pc::mouse_known_at_show();
    if (mouse_later) pc::mouse_set_present(true);
    const bool refused = start_up_refuses();
    // The picture modes as the show would have them.
    if (UseSvga != 0) enable_svga();
    pc::console_print("\r\n");
    report_unknown_words();
    report_unlistable_names();
    report_names_lacking_letters();
    const bool files_ok = check_listed_files();
    const pc::Equipment equipment = pc::survey_equipment();
    const bool sounds_ok = report_equipment(equipment);
    if (mouse_later && UseMouse != 0)
        pc::console_print("Mouse: checked when the show starts (there is no display to look at now)\r\n");
    const bool runs = !refused && files_ok && sounds_ok && equipment.font;
    pc::console_print("\r\n%s\r\n", runs ? "The quiz will run as written." : "The quiz will not run as written.");
    return runs ? kRunsAsWritten : kWillNotRunAsWritten;
}
