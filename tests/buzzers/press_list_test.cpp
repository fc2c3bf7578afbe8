// The lines of quizbell --test-buzzers, byte for byte: a device attached, read as its source's
// description says, and removed, numbered from 1 as the host view counts them; presses with the
// gap since the one before and releases with how long they were held, the keyboard buzzers' and
// a keyboard set's named by their keys, and each reason a button is no buzzer; names with
// control characters.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buzzers/table_event.h"
#include "frontend/buzzers/press_list.h"
#include "frontend/sources/fifo/fifo_device.h"
#include "frontend/sources/keyboard_set/keyboard_set.h"
#include "frontend/sources/sdl_joystick/joystick_fallback.h"
#include "support/case_name.h"

namespace {

using buzzers::TableEvent;
using Kind = TableEvent::Kind;
using buzzers::NoBuzzer;

std::shared_ptr<const sources::SourceInfo> device(const sources::SourceKind& kind, std::string name, std::string path,
                                                  int buttons) {
    return std::make_shared<const sources::SourceInfo>(
        sources::SourceInfo{&kind, std::move(name), "", std::move(path), buttons, "", "", false});
}

const auto kFifo = device(sources::fifo::kKind, "FIFO event0", "/in/event0", 20);
const auto kPad = device(sources::sdl_joystick::kKind, "Pad\x01\x7F", "", 12);
const auto kSet = device(sources::keyboard_set::kKind, "Buzz Keys", "/dev/input/event7", 4);

using buzzertest::event;

TableEvent with(TableEvent e, buzzers::NoBuzzer why) {
    e.no_buzzer = why;
    return e;
}

struct ListCase {
    const char* name;
    std::vector<TableEvent> events;
    std::string lines;
};
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class PressListLines : public ::testing::TestWithParam<ListCase> {};

TEST_P(PressListLines, AreAsTheBuzzerTestPrintsThem) {
    buzzers::PressList list;
    std::string lines;
    for (const TableEvent& e : GetParam().events) lines += buzzers::press_list_line(list, e);
    EXPECT_EQ(lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Events, PressListLines,
    ::testing::Values(
        ListCase{"FifoAttachedNumberedFromOne",
                 {event(Kind::Attached, 0, 0, 0, 0, kFifo)},
                 "device 1 attached: \"FIFO event0\" /in/event0, 20 buttons (FIFO, time stamps as written)\n"},
        ListCase{"SdlDeviceWithoutPathNamedSafely",
                 {event(Kind::Attached, 0, 2, 0, 0, kPad), event(Kind::Removed, 0, 2, 0, 0, kPad)},
                 "device 3 attached: \"Pad??\" (no path), 12 buttons (through SDL, no time stamps: presses "
                 "taken in together are ties)\ndevice 3 removed: \"Pad??\"\n"},
        // Releases are listed with how long the button was held; the gap stays between presses.
        ListCase{"PressesAndReleasesWithTheirTimes",
                 {event(Kind::Press, 1000, 0, 0, 1, kFifo), event(Kind::Release, 81112, 0, 0, 1, kFifo),
                  event(Kind::Press, 1300, 1, 15, 4, kPad), event(Kind::Press, 2301300, 0, 3, 0, kFifo),
                  event(Kind::Release, 2301400, 1, 15, 4, kPad)},
                 "press    device 1      button 1   buzzer 1   (first)         \"FIFO event0\"\n"
                 "release  device 1      button 1   buzzer 1   held 80.112 ms  \"FIFO event0\"\n"
                 "press    device 2      button 16  buzzer 4   +0.300 ms       \"Pad??\"\n"
                 "press    device 1      button 4   no buzzer  +2300.000 ms    \"FIFO event0\"\n"
                 "release  device 2      button 16  buzzer 4   held 2300.100 ms  \"Pad??\"\n"},
        ListCase{"AReleaseOfAButtonHeldBeforeTheList",
                 {event(Kind::Release, 5000, 0, 2, 3, kFifo)},
                 "release  device 1      button 3   buzzer 3   held since before  \"FIFO event0\"\n"},
        ListCase{"KeyboardBuzzersNamedAsTheirKeys",
                 {event(Kind::Press, 5000, -1, 1, 2, nullptr), event(Kind::Press, 5000, -1, 3, 4, nullptr)},
                 "press    keyboard      F6         buzzer 2   (first)         \"keyboard F5-F8\"\n"
                 "press    keyboard      F8         buzzer 4   +0.000 ms       \"keyboard F5-F8\"\n"},
        ListCase{"KeyboardSetTakesNoPlace",
                 {event(Kind::Attached, 0, -1, 0, 0, kSet), event(Kind::Press, 7000, -1, 0, 1, kSet)},
                 "keyboard set attached: \"Buzz Keys\" /dev/input/event7, 4 buttons (kernel time stamps, keyboard "
                 "taken over)\n"
                 "press    keyboard set  key 1      buzzer 1   (first)         \"Buzz Keys\"\n"},
        ListCase{"EachReasonForNoBuzzerSaid",
                 {with(event(Kind::Press, 0, 0, 1, 0, kFifo), NoBuzzer::ColouredButton),
                  with(event(Kind::Press, 0, 0, 4, 0, kFifo), NoBuzzer::PastButtonFour),
                  with(event(Kind::Press, 0, 4, 0, 0, kFifo), NoBuzzer::PastDeviceFour)},
                 "press    device 1      button 2   no buzzer  (first)         \"FIFO event0\"  (a coloured button: "
                 "the set's red buttons 1, 6, 11 and 16 are the buzzers)\n"
                 "press    device 1      button 5   no buzzer  +0.000 ms       \"FIFO event0\"  (only buttons 1 to 4 "
                 "of this device are buzzers)\n"
                 "press    device 5      button 1   no buzzer  +0.000 ms       \"FIFO event0\"  (with several devices, "
                 "devices 1 to 4 are buzzers 1 to 4)\n"}),
    qbtest::ByName());

}  // namespace
