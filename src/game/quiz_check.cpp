#include "game/quiz_check.h"

#include <map>
#include <string>

#include "config/listed_files.h"
#include "game/settings.h"
#include "game/startup.h"
#include "media/media_check.h"
#include "media/show_file.h"
#include "pc/ascii.h"
#include "pc/console_out.h"
#include "pc/equipment.h"

namespace {

constexpr int kRunsAsWritten = 0;
constexpr int kWillNotRunAsWritten = 1;

// Lists each listing whose file will not show as intended; true when there was none. A file listed
// several times is judged once and reported at every listing.
bool check_listed_files() {
    std::map<std::string, MediaVerdict> judged;
    int faults = 0;
    std::string report;
    for (const ListedFile& listed : ListedFiles) {
        auto [at, added] = judged.try_emplace(listed.name);
        if (added) at->second = check_media_file(listed.name.c_str());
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
    return faults == 0;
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

void report_equipment(const pc::Equipment& equipment) {
    report_buzzers(equipment);
    if (equipment.sound)
        pc::console_print("Sound: %s\r\n", pc::terminal_text(equipment.sound_device).c_str());
    else
        pc::console_print("Sound: none (%s): the tones will be silent\r\n",
                          pc::terminal_text(equipment.sound_device).c_str());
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
}

}  // namespace

int run_quiz_check() {
    const bool refused = start_up_refuses();
    // The picture modes as the show would have them.
    if (UseSvga != 0) enable_svga();
    pc::console_print("\r\n");
    const bool files_ok = check_listed_files();
    const pc::Equipment equipment = pc::survey_equipment();
    report_equipment(equipment);
    const bool runs = !refused && files_ok && equipment.font;
    pc::console_print("\r\n%s\r\n", runs ? "The quiz will run as written." : "The quiz will not run as written.");
    return runs ? kRunsAsWritten : kWillNotRunAsWritten;
}
