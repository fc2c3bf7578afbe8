// The quiz check's look at the keyboards' lock LEDs, on a made-up kernel list of input devices:
// which count as keyboards with lock LEDs, and what the check says when the program may set them,
// may not, or finds none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/linux_system/led_survey.h"
#include "support/case_name.h"
#include "support/program_run.h"

namespace {

struct Listed {
    const char* event;  // its name in the list ("event3")
    const char* leds;   // its LED capability as the kernel writes it: hex words, the lowest last
    const char* name;   // as the device calls itself
    bool device_file;   // its device file is there (made by the test, so the program may write to it)
};

struct SurveyCase {
    const char* name;
    std::vector<Listed> listed;
    bool settable;
    std::string note;  // with DEV for the folder of the device files
};
void PrintTo(const SurveyCase& c, std::ostream* os) { *os << c.name; }

class LedSurvey : public ::testing::TestWithParam<SurveyCase> {};

TEST_P(LedSurvey, NamesTheKeyboardsWhoseLocksTheProgramMaySet) {
    const SurveyCase& c = GetParam();
    qbtest::TempDir dir;
    const std::string dev = (dir.path() / "dev").string();
    dir.write("dev/.keep", "");
    dir.write("sys/mice/device/capabilities/led", "7\n");  // not an event device: never looked at
    for (const Listed& l : c.listed) {
        const std::string at = std::string("sys/") + l.event + "/device/";
        dir.write(at + "capabilities/led", std::string(l.leds) + "\n");
        dir.write(at + "name", std::string(l.name) + "\n");
        if (l.device_file) dir.write(std::string("dev/") + l.event, "");
    }
    pc::Equipment equipment;
    linux_system::survey_lock_leds(equipment, {(dir.path() / "sys").string(), dev});

    std::string note = c.note;
    for (std::size_t at = note.find("DEV"); at != std::string::npos; at = note.find("DEV", at + dev.size()))
        note.replace(at, 3, dev);
    EXPECT_EQ(equipment.leds, c.settable);
    EXPECT_EQ(equipment.leds_note, note);
}

const char* const kNone = "no keyboard with lock LEDs found";

INSTANTIATE_TEST_SUITE_P(
    Lists, LedSurvey,
    ::testing::Values(
        SurveyCase{"NothingListed", {}, false, kNone},
        // Num Lock and Caps Lock are bits 0 and 1 of the last word; Scroll Lock (bit 2) is not needed.
        SurveyCase{"NumAndCaps", {{"event3", "3", "Keyboard", true}}, true, "Keyboard DEV/event3"},
        SurveyCase{"AllLedsOfTheLastWord", {{"event3", "0 1f", "Keyboard", true}}, true, "Keyboard DEV/event3"},
        SurveyCase{"OnlyNum", {{"event3", "1", "Keypad", true}}, false, kNone},
        SurveyCase{"OnlyCaps", {{"event3", "2", "Odd", true}}, false, kNone},
        SurveyCase{"LocksInAnEarlierWordOnly", {{"event3", "7 0", "Other", true}}, false, kNone},
        SurveyCase{"NoLeds", {{"event3", "0", "Mouse", true}}, false, kNone},
        SurveyCase{"EmptyCapability", {{"event3", "", "Gamepad", true}}, false, kNone},
        SurveyCase{"NoDeviceFile",
                   {{"event4", "7", "Keyboard", false}},
                   false,
                   "may not write to Keyboard DEV/event4: join the group that owns them, then log in again"},
        SurveyCase{"ASettableOneIsEnough",
                   {{"event4", "7", "Refused", false}, {"event5", "7", "Allowed", true}},
                   true,
                   "Allowed DEV/event5"}),
    qbtest::ByName{});

}  // namespace
