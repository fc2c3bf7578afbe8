// The machine's input queues: every change reaches the program, one per read, in order.
#include <gtest/gtest.h>

#include "frontend/script/virtual_machine.h"
#include "pc/game_port.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"

namespace {

class InputQueues : public ::testing::Test {
protected:
    void SetUp() override {
        script::reset();
        pc::flush_keys();
        pc::game_port_set_attached(true);
        while (pc::game_port_read_tick() != pc::kGamePortButtonLines) {
        }
    }
};

TEST_F(InputQueues, PortChangesApplyOnePerRead) {
    pc::game_port_push_lines(0xD0);  // button 1 down
    pc::game_port_push_lines(0xF0);  // released again
    EXPECT_EQ(pc::game_port_read(), 0xD0);
    EXPECT_EQ(pc::game_port_read(), 0xF0);
    EXPECT_EQ(pc::game_port_read(), 0xF0);
}

TEST_F(InputQueues, AxisLinesTellWhetherABuzzerIsAttached) {
    pc::game_port_set_attached(false);
    EXPECT_EQ(pc::game_port_read_tick(), 0xFF);
    pc::game_port_set_attached(true);
    EXPECT_EQ(pc::game_port_read_tick(), 0xF0);
}

TEST_F(InputQueues, AnUnchangedQueryYieldsOneVirtualMillisecond) {
    pc::game_port_read();
    const auto before = script::now_ms();
    pc::game_port_read();
    EXPECT_EQ(script::now_ms(), before + 1);
}

TEST_F(InputQueues, ExtendedKeysArriveAsZeroThenScanCode) {
    pc::push_extended_key(pc::kScanDelete);
    pc::push_key('c');
    EXPECT_EQ(pc::read_key(), 0);
    EXPECT_EQ(pc::read_key(), pc::kScanDelete);
    EXPECT_EQ(pc::read_key(), 'c');
    EXPECT_FALSE(pc::key_ready());
}

TEST_F(InputQueues, MouseStatesApplyOnePerRead) {
    pc::mouse_push_buttons(pc::kMouseLeft);
    pc::mouse_push_buttons(pc::kMouseLeft | pc::kMouseRight);
    pc::mouse_push_buttons(0);
    EXPECT_EQ(pc::mouse_button_state(), pc::kMouseLeft);
    EXPECT_EQ(pc::mouse_button_state(), pc::kMouseLeft | pc::kMouseRight);
    EXPECT_EQ(pc::mouse_button_state(), 0);
}

TEST(LedMask, FollowsScrollCapsNumOrder) {
    EXPECT_EQ(pc::led_mask_from_flags(pc::kFlagScrollLock), 1);
    EXPECT_EQ(pc::led_mask_from_flags(pc::kFlagCapsLock), 2);
    EXPECT_EQ(pc::led_mask_from_flags(pc::kFlagNumLock), 4);
    EXPECT_EQ(pc::led_mask_from_flags(pc::kLockFlags), 7);
}

}  // namespace
