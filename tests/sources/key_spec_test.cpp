// --keyboard-buzzers' text: the device to match and the keys that are buzzers 1-4.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <string>
#include <vector>

#include "frontend/sources/keyboard_set/keyboard_set.h"

namespace {

using sources::keyboard_set::parse_spec;
using sources::keyboard_set::Spec;

TEST(KeySpec, MatchAndKeys) {
    struct Case {
        const char* text;
        bool ok;
        std::string match;
        std::vector<int> keys;
    };
    const Case cases[] = {
        {"USB Buzzers", true, "USB Buzzers", {}},
        {"USB Buzzers:1,2,3,4", true, "USB Buzzers", {KEY_1, KEY_2, KEY_3, KEY_4}},
        {"/dev/input/event5:key_a,KEY_B", true, "/dev/input/event5", {KEY_A, KEY_B}},
        // What follows the last ':' is no key list: it is all the name.
        {"Buzz: the set", true, "Buzz: the set", {}},
        {"/dev/input/by-path/pci-0000:00:14.0-usb-0:2:1.0-event-kbd",
         true,
         "/dev/input/by-path/pci-0000:00:14.0-usb-0:2:1.0-event-kbd",
         {}},
        {":1,2", false, "", {}},
        {"", false, "", {}},
        {"Set:1,2,3,4,5", false, "", {}},
        {"Set:1,1", false, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Spec spec;
        std::string message;
        ASSERT_EQ(parse_spec(c.text, spec, message), c.ok) << message;
        if (!c.ok) {
            EXPECT_FALSE(message.empty());
            continue;
        }
        EXPECT_EQ(spec.match, c.match);
        EXPECT_EQ(spec.keys, c.keys);
    }
}

}  // namespace
