// What sysfs says of an event node the user may not open: a made-up sysfs tree with the files the
// kernel writes (a joystick, a keyboard, a gamepad whose buttons are the extra triggers).
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <string>

#include "frontend/sources/event_device/sysfs_node.h"
#include "support/program_run.h"

namespace {

using sources::event_device::key_bitmap_has;
using sources::event_device::read_sysfs_node;

TEST(SysfsNode, KeyBitmapWordsCountFromTheLast) {
    struct Case {
        const char* bitmap;
        int bits;
        int first, end;
        bool has;
    };
    const Case cases[] = {
        {"1", 64, 0, 1, true},                                        // key 0 in the only word
        {"1 0", 64, 64, 65, true},                                    // the first of two words holds 64 up
        {"1 0", 64, 0, 64, false},                                    //
        {"ffff00000000 0 0 0 0", 64, BTN_JOYSTICK, BTN_DIGI, true},   // 0x120-0x12f: a joystick
        {"ffff00000000 0 0 0 0", 32, BTN_JOYSTICK, BTN_DIGI, false},  // as 32-bit words: elsewhere
        {"", 64, 0, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bitmap);
        EXPECT_EQ(key_bitmap_has(c.bitmap, c.bits, c.first, c.end), c.has);
    }
}

TEST(SysfsNode, AJoystickIsToldFromAKeyboardByItsButtons) {
    qbtest::TempDir sys;
    // A pad of 12 joystick buttons (BTN_TRIGGER 0x120 up), its name and port; a keyboard with
    // keys 1-127; a gamepad with BTN_TRIGGER_HAPPY1 (0x2c0) alone, the first of 12 words of 64 bits.
    sys.write("class/input/event3/device/name", "QB Test Pad 1\n");
    sys.write("class/input/event3/device/phys", "usb-0000:00:14.0-2/input0\n");
    sys.write("class/input/event3/device/uniq", "\n");
    sys.write("class/input/event3/device/capabilities/key", "fff00000000 0 0 0 0\n");
    sys.write("class/input/event4/device/name", "AT Translated Set 2 keyboard\n");
    sys.write("class/input/event4/device/capabilities/key", "ffffffffffffffff fffffffffffffffe\n");
    sys.write("class/input/event5/device/name", "Triggers\n");
    sys.write("class/input/event5/device/uniq", "00:11:22:33:44:55\n");
    sys.write("class/input/event5/device/capabilities/key", "1 0 0 0 0 0 0 0 0 0 0 0\n");
    const std::string root = sys.path().string();

    const auto pad = read_sysfs_node("/dev/input/event3", root);
    EXPECT_EQ(pad.name, "QB Test Pad 1");
    EXPECT_EQ(pad.phys, "usb-0000:00:14.0-2/input0");
    EXPECT_EQ(pad.uniq, "");
    EXPECT_TRUE(pad.has_joystick_buttons);
    EXPECT_FALSE(read_sysfs_node("/dev/input/event4", root).has_joystick_buttons);
    const auto triggers = read_sysfs_node("/dev/input/event5", root);
    EXPECT_TRUE(triggers.has_joystick_buttons);
    EXPECT_EQ(triggers.uniq, "00:11:22:33:44:55");
    // A node sysfs does not know: nothing, and no buzzer.
    const auto none = read_sysfs_node("/dev/input/event9", root);
    EXPECT_EQ(none.name, "");
    EXPECT_FALSE(none.has_joystick_buttons);
}

}  // namespace
