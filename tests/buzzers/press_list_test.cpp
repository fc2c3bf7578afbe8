// The lines of quizbell --test-buzzers, byte for byte: a device attached, read as its source's
// description says, and removed; presses with the gap since the one before, the keyboard
// buzzers' and one that is no button; names with control characters. Releases add nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/buzzers/press_list.h"
#include "frontend/sources/fifo/fifo_device.h"
#include "frontend/sources/sdl_joystick/joystick_fallback.h"
#include "support/case_name.h"

namespace {

using buzzers::TableEvent;
using Kind = TableEvent::Kind;

std::shared_ptr<const sources::SourceInfo> device(const sources::SourceKind& kind, std::string name, std::string path,
                                                  int buttons) {
    return std::make_shared<const sources::SourceInfo>(
        sources::SourceInfo{&kind, std::move(name), "", std::move(path), buttons, "", "", false});
}

const auto kFifo = device(sources::fifo::kKind, "FIFO event0", "/in/event0", 20);
const auto kPad = device(sources::sdl_joystick::kKind, "Pad\x01\x7F", "", 12);

TableEvent event(Kind kind, std::int64_t t_us, int slot, int device_button, int button,
                 std::shared_ptr<const sources::SourceInfo> info) {
    TableEvent e;
    e.kind = kind;
    e.t_us = t_us;
    e.slot = slot;
    e.device_button = device_button;
    e.port_button = button;
    e.info = std::move(info);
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
        ListCase{"FifoAttached",
                 {event(Kind::Attached, 0, 0, 0, 0, kFifo)},
                 "device 0 attached: \"FIFO event0\" /in/event0, 20 buttons (FIFO, time stamps as written)\n"},
        ListCase{"SdlDeviceWithoutPathNamedSafely",
                 {event(Kind::Attached, 0, 2, 0, 0, kPad), event(Kind::Removed, 0, 2, 0, 0, kPad)},
                 "device 2 attached: \"Pad??\" (no path), 12 buttons (through SDL, no time stamps: presses "
                 "taken in together are ties)\ndevice 2 removed: \"Pad??\"\n"},
        ListCase{"PressesWithTheirGaps",
                 {event(Kind::Press, 1000, 0, 0, 1, kFifo), event(Kind::Release, 1200, 0, 0, 1, kFifo),
                  event(Kind::Press, 1300, 1, 15, 4, kPad), event(Kind::Press, 2301300, 0, 3, 0, kFifo)},
                 "press  device 0  button  0  line 1     (first)       \"FIFO event0\"\n"
                 "press  device 1  button 15  line 4     +0.300 ms  \"Pad??\"\n"
                 "press  device 0  button  3  line none  +2300.000 ms  \"FIFO event0\"\n"},
        ListCase{"KeyboardBuzzers",
                 {event(Kind::Press, 5000, -1, 1, 2, nullptr), event(Kind::Press, 5000, -1, 3, 4, nullptr)},
                 "press  device -1  button  1  line 2     (first)       \"keyboard\"\n"
                 "press  device -1  button  3  line 4     +0.000 ms  \"keyboard\"\n"}),
    qbtest::ByName());

}  // namespace
