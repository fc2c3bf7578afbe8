// The device table: merged changes applied in order, the port lines after each, and what the
// press record is told (slots, presses with their buttons, devices coming and going).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/buzzers/device_table.h"
#include "frontend/sources/keyboard/keyboard_buzzers.h"

namespace {

namespace li = sources;
using buzzers::TableEvent;

constexpr int kKeyboard = sources::keyboard::kDevice;

class BuzzerTableTest : public ::testing::Test {
protected:
    // Applies one change of one report; returns the port lines after it.
    std::uint8_t apply(int device, li::ReportKind kind, std::uint32_t down, std::uint32_t changed, int button_count = 4,
                       const std::string& port = "", const std::string& unique_id = "",
                       bool buttons_are_buzzers = false) {
        li::Report report;
        report.t_us = ++t_us_;
        report.device = device;
        report.kind = kind;
        report.down = down;
        report.changed = changed;
        if (kind == li::ReportKind::Attached) {
            auto info = std::make_shared<li::SourceInfo>();
            info->name = "pad " + std::to_string(device);
            info->button_count = button_count;
            info->port = port;
            info->unique_id = unique_id;
            info->buttons_are_buzzers = buttons_are_buzzers;
            report.info = info;
        }
        return buzzers::table_apply(table_, {report.t_us, {report}}, events_);
    }
    std::uint8_t attach(int device, int button_count = 4, std::uint32_t down = 0) {
        return apply(device, li::ReportKind::Attached, down, down, button_count);
    }
    std::uint8_t plug(int device, const std::string& port, const std::string& unique_id = "") {
        return apply(device, li::ReportKind::Attached, 0, 0, 4, port, unique_id);
    }

    // What the record was told since the last call: "attached SLOT",
    // "press SLOT/DEVICE_BUTTON>PORT_BUTTON", ...
    std::vector<std::string> told() {
        std::vector<std::string> out;
        for (const TableEvent& e : events_) {
            switch (e.kind) {
                case TableEvent::Kind::Attached: out.push_back("attached " + std::to_string(e.slot)); break;
                case TableEvent::Kind::Removed: out.push_back("removed " + std::to_string(e.slot)); break;
                case TableEvent::Kind::Press:
                case TableEvent::Kind::Release:
                    out.push_back(std::string(e.kind == TableEvent::Kind::Press ? "press " : "release ") +
                                  std::to_string(e.slot) + "/" + std::to_string(e.device_button) + ">" +
                                  std::to_string(e.port_button));
                    break;
            }
        }
        events_.clear();
        return out;
    }

    buzzers::DeviceTable table_;
    std::vector<TableEvent> events_;
    std::int64_t t_us_ = 0;
};

TEST_F(BuzzerTableTest, OneDeviceHasFourButtonsSeveralHaveOneEach) {
    EXPECT_EQ(attach(10), 0xF0);
    EXPECT_EQ(apply(10, li::ReportKind::Buttons, 0b0100, 0b0100), 0x70);  // its button 3
    EXPECT_EQ(told(), (std::vector<std::string>{"attached 0", "press 0/2>3"}));
    // A second device: the first is now port button 1, whatever device button holds it.
    EXPECT_EQ(attach(11), 0xD0);
    EXPECT_EQ(apply(11, li::ReportKind::Buttons, 0b1000, 0b1000), 0xC0);
    EXPECT_EQ(told(), (std::vector<std::string>{"attached 1", "press 1/3>2"}));
}

TEST_F(BuzzerTableTest, ADeviceThatGoesLetsGoOfItsButtonAndKeepsItsSlot) {
    plug(10, "usb-1");
    plug(11, "usb-2");
    apply(11, li::ReportKind::Buttons, 1, 1);
    told();
    EXPECT_EQ(apply(11, li::ReportKind::Removed, 0, 1), 0xF0);
    EXPECT_EQ(apply(10, li::ReportKind::Removed, 0, 0), 0xF0);
    EXPECT_EQ(told(), (std::vector<std::string>{"removed 1", "removed 0"}));
    EXPECT_FALSE(buzzers::table_has_attached(table_));
    // Neither slot is free while the run lasts: a new device takes the next.
    attach(12);
    EXPECT_EQ(told(), (std::vector<std::string>{"attached 2"}));
    EXPECT_TRUE(buzzers::table_has_attached(table_));
}

// A kicked cable never moves a buzzer: with two devices, the second stays port button 2 while
// the first is gone, and whatever comes back takes its old place by its port or its unique id.
TEST_F(BuzzerTableTest, DevicesKeepTheirPlacesWhileOthersComeAndGo) {
    struct Case {
        const char* what;
        std::string port;
        std::string unique_id;
        int slot;  // where the device plugged in after the first went
    };
    const Case cases[] = {
        {"the same port", "usb-1", "", 0},
        {"the same unique id, another port", "usb-9", "serial-A", 0},
        {"a new device", "usb-9", "serial-B", 2},
        {"a device with neither", "", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        table_ = {};
        plug(10, "usb-1", "serial-A");
        plug(11, "usb-2");
        apply(10, li::ReportKind::Removed, 0, 0);
        told();
        EXPECT_EQ(apply(11, li::ReportKind::Buttons, 1, 1), 0xE0);  // still port button 2
        apply(11, li::ReportKind::Buttons, 0, 1);
        EXPECT_EQ(told(), (std::vector<std::string>{"press 1/0>2", "release 1/0>2"}));
        plug(12, c.port, c.unique_id);
        EXPECT_EQ(told(), (std::vector<std::string>{"attached " + std::to_string(c.slot)}));
        // Port button 1 back, or 3 for a new device; device 11 is port button 2 all along.
        EXPECT_EQ(apply(12, li::ReportKind::Buttons, 1, 1), c.slot == 0 ? 0xD0 : 0x70);
        EXPECT_EQ(apply(11, li::ReportKind::Buttons, 1, 1), c.slot == 0 ? 0xC0 : 0x60);
    }
}

// A keyboard set's keys 1-4 are buzzers 1-4 beside the pads, which keep their slots.
TEST_F(BuzzerTableTest, AKeyboardSetsKeysAreBuzzersOneToFourBesideThePads) {
    attach(10);
    apply(20, li::ReportKind::Attached, 0, 0, 4, "usb-5", "", true);
    attach(11);
    told();
    EXPECT_EQ(apply(20, li::ReportKind::Buttons, 0b0100, 0b0100), 0x70);  // key 3: buzzer 3
    EXPECT_EQ(apply(11, li::ReportKind::Buttons, 1, 1), 0x60);            // the second pad: buzzer 2
    EXPECT_EQ(apply(20, li::ReportKind::Buttons, 0, 0b0100), 0xE0);
    EXPECT_EQ(apply(10, li::ReportKind::Buttons, 0b1000, 0b1000), 0xC0);  // the first pad: buzzer 1
    EXPECT_EQ(told(), (std::vector<std::string>{"press -1/2>3", "press 1/0>2", "release -1/2>3", "press 0/3>1"}));
    // Gone, it leaves the pads' numbers alone.
    apply(20, li::ReportKind::Removed, 0, 0);
    apply(11, li::ReportKind::Buttons, 0, 1);
    EXPECT_EQ(apply(11, li::ReportKind::Buttons, 1, 1), 0xC0);
}

TEST_F(BuzzerTableTest, AButtonHeldAtAttachIsAPress) {
    EXPECT_EQ(attach(10, 20, 1u << 15), 0xB0);  // a 20-button set: its red button 4
    EXPECT_EQ(told(), (std::vector<std::string>{"attached 0", "press 0/15>4"}));
}

TEST_F(BuzzerTableTest, KeyboardBuzzersAreTheirButtonsBesideTheDevices) {
    attach(10);
    attach(11);
    told();
    EXPECT_EQ(apply(kKeyboard, li::ReportKind::Buttons, 0b1000, 0b1000), 0xB0);
    EXPECT_EQ(apply(10, li::ReportKind::Buttons, 1, 1), 0x90);
    EXPECT_EQ(apply(kKeyboard, li::ReportKind::Buttons, 0, 0b1000), 0xD0);
    EXPECT_EQ(told(), (std::vector<std::string>{"press -1/3>4", "press 0/0>1", "release -1/3>4"}));
}

// A press that is no buzzer carries why, for the buzzer test: a coloured button of a set alone,
// a button past 4 of a device alone or of a keyboard set, any button of a fifth device.
TEST_F(BuzzerTableTest, APressOfNoBuzzerCarriesWhy) {
    using buzzers::NoBuzzer;
    const auto why = [this] {
        std::vector<NoBuzzer> out;
        for (const TableEvent& e : events_) out.push_back(e.no_buzzer);
        events_.clear();
        return out;
    };
    attach(10, 20);
    why();
    apply(10, li::ReportKind::Buttons, 0b11, 0b11);  // handset 1: its red button, then a coloured one
    EXPECT_EQ(why(), (std::vector<NoBuzzer>{NoBuzzer::None, NoBuzzer::ColouredButton}));
    apply(20, li::ReportKind::Attached, 0, 0, 6, "usb-5", "", true);
    why();
    apply(20, li::ReportKind::Buttons, 0b110000, 0b110000);
    EXPECT_EQ(why(), (std::vector<NoBuzzer>{NoBuzzer::PastButtonFour, NoBuzzer::PastButtonFour}));
    for (int id = 11; id <= 14; ++id) attach(id);
    why();
    apply(14, li::ReportKind::Buttons, 1, 1);  // the fifth device that takes a place
    apply(11, li::ReportKind::Buttons, 1, 1);
    EXPECT_EQ(why(), (std::vector<NoBuzzer>{NoBuzzer::PastDeviceFour, NoBuzzer::None}));
}

TEST_F(BuzzerTableTest, ReportsOfUnknownDevicesAndSecondAttachesChangeNothing) {
    attach(10);
    told();
    EXPECT_EQ(apply(99, li::ReportKind::Buttons, 1, 1), 0xF0);
    EXPECT_EQ(attach(10, 4, 1), 0xF0);
    EXPECT_TRUE(told().empty());
}

// The host view lists each device's last press: its stamp and buttons survive the release
// and later presses of other devices; a device never pressed has none.
TEST_F(BuzzerTableTest, EachDeviceKeepsItsLastPress) {
    attach(10);
    attach(11);
    apply(10, li::ReportKind::Buttons, 0b0100, 0b0100);
    const std::int64_t pressed_us = t_us_;
    apply(10, li::ReportKind::Buttons, 0, 0b0100);
    apply(kKeyboard, li::ReportKind::Buttons, 0b0010, 0b0010);
    const buzzers::LastPress& first = table_.devices[0].last_press;
    EXPECT_TRUE(first.seen);
    EXPECT_EQ(first.t_us, pressed_us);
    EXPECT_EQ(first.device_button, 2);
    EXPECT_EQ(first.port_button, 1);  // two devices: the first is port button 1, whatever its button
    EXPECT_FALSE(table_.devices[1].last_press.seen);
    EXPECT_TRUE(table_.keyboard_last_press.seen);
    EXPECT_EQ(table_.keyboard_last_press.device_button, 1);
    EXPECT_EQ(table_.keyboard_last_press.port_button, 2);
}

// The input thread marks a device flooding and calm again: the table keeps the mark for the host
// view, and neither mark moves a button or tells the record anything.
TEST_F(BuzzerTableTest, AFloodingMarkIsKeptAndChangesNoButton) {
    attach(10);
    const std::uint8_t held_lines = apply(10, li::ReportKind::Buttons, 0b0001, 0b0001);
    (void)told();
    li::Report report;
    report.device = 10;
    report.kind = li::ReportKind::Flooding;
    report.down = 0b0001;
    for (const bool flooding : {true, false}) {
        report.flooding = flooding;
        report.t_us = ++t_us_;
        const std::uint8_t lines = buzzers::table_apply(table_, {report.t_us, {report}}, events_);
        EXPECT_EQ(table_.devices[0].flooding, flooding);
        EXPECT_EQ(table_.devices[0].state.buttons_down, 0b0001u);
        EXPECT_EQ(lines, held_lines);
        EXPECT_TRUE(told().empty());
    }
}

}  // namespace
