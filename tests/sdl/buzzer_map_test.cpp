// The buzzer map: attached devices and their buttons to the game port's button lines.
#include <gtest/gtest.h>

#include <vector>

#include "frontend/sdl/buzzer_map.h"

namespace {

using sdl::BuzzerDevice;

std::uint32_t buttons(std::initializer_list<int> indices) {
    std::uint32_t bits = 0;
    for (int i : indices) bits |= std::uint32_t{1} << i;
    return bits;
}

struct MapCase {
    const char* name;
    std::vector<BuzzerDevice> devices;
    std::uint8_t lines;  // active low, bits 4-7
};
void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }

class BuzzerMap : public ::testing::TestWithParam<MapCase> {};

TEST_P(BuzzerMap, GivesThePortLines) {
    const MapCase& c = GetParam();
    EXPECT_EQ(sdl::port_lines(sdl::held_buttons(c.devices)), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, BuzzerMap,
    ::testing::Values(
        MapCase{"NoDeviceReleased", {}, 0xF0}, MapCase{"OneDeviceNothingDown", {{0, 12, 0}}, 0xF0},
        MapCase{"OneDeviceButton1", {{0, 12, buttons({0})}}, 0xD0},
        MapCase{"OneDeviceButton2", {{0, 12, buttons({1})}}, 0xE0},
        MapCase{"OneDeviceButton3", {{0, 12, buttons({2})}}, 0x70},
        MapCase{"OneDeviceButton4", {{0, 12, buttons({3})}}, 0xB0},
        MapCase{"OneDeviceAllFour", {{0, 12, buttons({0, 1, 2, 3})}}, 0x00},
        MapCase{"OneDeviceButton5Unused", {{0, 12, buttons({4, 11})}}, 0xF0},
        MapCase{"OneDeviceInLaterSlot", {{2, 4, buttons({1})}}, 0xE0},
        MapCase{"HandsetSetRedButtons", {{0, 20, buttons({0, 10})}}, 0x50},
        MapCase{"HandsetSetRed4", {{0, 20, buttons({15})}}, 0xB0},
        MapCase{"HandsetSetColourButtonsUnused", {{0, 20, buttons({1, 2, 3, 4, 6, 19})}}, 0xF0},
        MapCase{"TwoDevicesSecondAnyButton", {{0, 4, 0}, {1, 4, buttons({3})}}, 0xE0},
        MapCase{"TwoDevicesBoth", {{0, 4, buttons({2})}, {1, 4, buttons({0})}}, 0xC0},
        MapCase{"FourDevicesFourth", {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, buttons({0})}}, 0xB0},
        MapCase{"FifthDeviceUnused", {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, buttons({0})}}, 0xF0},
        MapCase{"SlotNotPositionCounts", {{0, 4, 0}, {2, 4, buttons({1})}}, 0x70},
        MapCase{"HandsetSetAmongSeveralIsOneButton", {{0, 20, buttons({5})}, {1, 4, 0}}, 0xD0}),
    [](const ::testing::TestParamInfo<MapCase>& p) { return p.param.name; });

// The contestant button a press maps to (the press record's "line") follows the same rules.
struct LineCase {
    const char* name;
    std::vector<BuzzerDevice> devices;
    std::size_t device;
    int button;
    int line;  // 0: none
};

class PressLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(PressLine, IsTheContestantButtonThePressHolds) {
    const LineCase& c = GetParam();
    EXPECT_EQ(sdl::contestant_button_of(c.devices, c.device, c.button), c.line);
    // A press that maps to a line holds exactly that line.
    if (c.line == 0) return;
    std::vector<BuzzerDevice> pressed = c.devices;
    pressed[c.device].buttons_down = buttons({c.button});
    EXPECT_EQ(sdl::held_buttons(pressed), 1u << (c.line - 1));
}

INSTANTIATE_TEST_SUITE_P(
    Presses, PressLine,
    ::testing::Values(LineCase{"OneDeviceButton3", {{0, 12, 0}}, 0, 2, 3},
                      LineCase{"OneDeviceButton5None", {{0, 12, 0}}, 0, 4, 0},
                      LineCase{"HandsetSetRed3", {{0, 20, 0}}, 0, 10, 3},
                      LineCase{"HandsetSetColourNone", {{0, 20, 0}}, 0, 11, 0},
                      LineCase{"SecondOfTwoAnyButton", {{0, 4, 0}, {1, 4, 0}}, 1, 3, 2},
                      LineCase{"SlotCountsNotPosition", {{0, 4, 0}, {3, 4, 0}}, 1, 0, 4},
                      LineCase{"FifthDeviceNone", {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}}, 4, 0, 0},
                      LineCase{"NoSuchDevice", {{0, 4, 0}}, 1, 0, 0}),
    [](const ::testing::TestParamInfo<LineCase>& p) { return p.param.name; });

TEST(PortLines, OneLinePerContestantButton) {
    EXPECT_EQ(sdl::port_lines(0x1), 0xD0);
    EXPECT_EQ(sdl::port_lines(0x2), 0xE0);
    EXPECT_EQ(sdl::port_lines(0x4), 0x70);
    EXPECT_EQ(sdl::port_lines(0x8), 0xB0);
}

}  // namespace
