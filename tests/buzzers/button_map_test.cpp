// The button map: attached devices and their buttons to the game port's buttons and its lines.
#include <gtest/gtest.h>

#include <vector>

#include "frontend/buzzers/button_map.h"

namespace {

using buzzers::BuzzerDevice;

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
    EXPECT_EQ(buzzers::port_lines(buzzers::held_buttons(c.devices)), c.lines);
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

// The game port's button a press is (the press record's "line") follows the same rules.
struct ButtonCase {
    const char* name;
    std::vector<BuzzerDevice> devices;
    std::size_t device;
    int device_button;
    int port_button;                                  // 0: none
    buzzers::NoBuzzer why = buzzers::NoBuzzer::None;  // what the buzzer test says of a press of none
};

class PressButton : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(PressButton, IsThePortButtonThePressHolds) {
    const ButtonCase& c = GetParam();
    EXPECT_EQ(buzzers::port_button_of(c.devices, c.device, c.device_button), c.port_button);
    if (c.device < c.devices.size()) {
        EXPECT_EQ(buzzers::why_no_buzzer(c.devices, c.device, c.device_button), c.why);
    }
    // A press that is a port button holds exactly that button.
    if (c.port_button == 0) return;
    std::vector<BuzzerDevice> pressed = c.devices;
    pressed[c.device].buttons_down = buttons({c.device_button});
    EXPECT_EQ(buzzers::held_buttons(pressed), 1u << (c.port_button - 1));
}

INSTANTIATE_TEST_SUITE_P(
    Presses, PressButton,
    ::testing::Values(ButtonCase{"OneDeviceButton3", {{0, 12, 0}}, 0, 2, 3},
                      ButtonCase{"OneDeviceButton5None", {{0, 12, 0}}, 0, 4, 0, buzzers::NoBuzzer::PastButtonFour},
                      ButtonCase{"HandsetSetRed3", {{0, 20, 0}}, 0, 10, 3},
                      ButtonCase{"HandsetSetColourNone", {{0, 20, 0}}, 0, 11, 0, buzzers::NoBuzzer::ColouredButton},
                      ButtonCase{
                          "HandsetSetPastItsButtonsNone", {{0, 20, 0}}, 0, 25, 0, buzzers::NoBuzzer::PastButtonFour},
                      ButtonCase{"SecondOfTwoAnyButton", {{0, 4, 0}, {1, 4, 0}}, 1, 3, 2},
                      ButtonCase{"SlotCountsNotPosition", {{0, 4, 0}, {3, 4, 0}}, 1, 0, 4},
                      ButtonCase{"FifthDeviceNone",
                                 {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}},
                                 4,
                                 0,
                                 0,
                                 buzzers::NoBuzzer::PastDeviceFour},
                      ButtonCase{"NoSuchDevice", {{0, 4, 0}}, 1, 0, 0}),
    [](const ::testing::TestParamInfo<ButtonCase>& p) { return p.param.name; });

TEST(PortLines, OneLinePerPortButton) {
    EXPECT_EQ(buzzers::port_lines(0x1), 0xD0);
    EXPECT_EQ(buzzers::port_lines(0x2), 0xE0);
    EXPECT_EQ(buzzers::port_lines(0x4), 0x70);
    EXPECT_EQ(buzzers::port_lines(0x8), 0xB0);
}

}  // namespace
