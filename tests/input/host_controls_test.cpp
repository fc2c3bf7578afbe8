// The host's mouse codes, the LED display and the host's lock waits.
#include "input/host_controls.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "support/unit_fixture.h"

namespace {

struct ButtonsCase {
    std::uint16_t bits;  // left 1, right 2, middle 4
    std::int16_t code;
};
void PrintTo(const ButtonsCase& c, std::ostream* os) { *os << "buttons " << c.bits; }

class HostButtons : public GameUnitTest, public ::testing::WithParamInterface<ButtonsCase> {};

TEST_P(HostButtons, GiveTheHostCode) {
    pc::mouse_push_buttons(GetParam().bits);
    EXPECT_EQ(host_buttons(), GetParam().code);
}

TEST_P(HostButtons, AreAlwaysNoneWithoutMouseUse) {
    UseMouse = 0;
    pc::mouse_push_buttons(GetParam().bits);
    EXPECT_EQ(host_buttons(), 0);
}

INSTANTIATE_TEST_SUITE_P(Mouse, HostButtons,
                         ::testing::Values(ButtonsCase{0, 0}, ButtonsCase{1, 1}, ButtonsCase{2, 2}, ButtonsCase{3, 3},
                                           ButtonsCase{4, 3}, ButtonsCase{5, 1}, ButtonsCase{6, 2}, ButtonsCase{7, 3}),
                         [](const auto& case_info) { return "Buttons" + std::to_string(case_info.param.bits); });

struct LedCase {
    std::int16_t mask;
    std::uint8_t flags;
};
void PrintTo(const LedCase& c, std::ostream* os) { *os << "mask " << c.mask; }

class SetLeds : public GameUnitTest, public ::testing::WithParamInterface<LedCase> {};

TEST_P(SetLeds, SetsEachLockFromItsBit) {
    pc::keyboard_flags_set(pc::kFlagNumLock);  // changed whatever it was
    set_leds(GetParam().mask);
    EXPECT_EQ(pc::keyboard_flags() & pc::kLockFlags, GetParam().flags);
}

INSTANTIATE_TEST_SUITE_P(Leds, SetLeds,
                         ::testing::Values(LedCase{0, 0}, LedCase{1, pc::kFlagScrollLock},
                                           LedCase{2, pc::kFlagCapsLock},
                                           LedCase{3, pc::kFlagScrollLock | pc::kFlagCapsLock},
                                           LedCase{4, pc::kFlagNumLock}, LedCase{7, pc::kLockFlags}, LedCase{8, 0},
                                           LedCase{0x0F, pc::kLockFlags}),
                         [](const auto& case_info) { return "Mask" + std::to_string(case_info.param.mask); });

TEST_F(SetLeds, ChangeNothingWithoutLedUse) {
    UseLeds = 0;
    pc::keyboard_flags_set(pc::kFlagCapsLock);
    set_leds(4);
    EXPECT_EQ(pc::keyboard_flags() & pc::kLockFlags, pc::kFlagCapsLock);
}

class LockWait : public GameUnitTest {};

TEST_F(LockWait, AnyKeyOpensAndIsConsumedWhole) {
    pc::push_extended_key(pc::kScanF1);
    EXPECT_EQ(wait_host_unlock(), 0);
    EXPECT_FALSE(pc::key_ready()) << "the scan code must not stay behind as a keystroke";
    pc::push_extended_key(pc::kScanInsert);
    EXPECT_EQ(wait_hands_off(), 0);
    EXPECT_FALSE(pc::key_ready());
}

TEST_F(LockWait, EscapeEndsTheGame) {
    pc::push_key(pc::kKeyEscape);
    EXPECT_EQ(wait_host_unlock(), kEscaped);
    pc::push_key(pc::kKeyEscape);
    EXPECT_EQ(wait_hands_off(), kEscaped);
}

TEST_F(LockWait, HostOnlyFirstWaitsForTheButtonsToBeLetGo) {
    // Held from before: released, then both pressed again, then released.
    for (int bits : {3, 3, 0, 3, 0}) pc::mouse_push_buttons(static_cast<std::uint16_t>(bits));
    EXPECT_EQ(wait_host_unlock(), 0);
    EXPECT_EQ(host_buttons(), 0);
    pc::mouse_push_buttons(3);
    pc::mouse_push_buttons(0);
    pc::push_key('x');
    EXPECT_EQ(wait_host_unlock(), 0) << "the key opened";
}

TEST_F(LockWait, HandsOffOpensAtOnceOnButtonsStillHeld) {
    // The middle button alone counts as both. A wait that first waited for the release would take
    // the first two states and open only on the next gesture.
    for (int bits : {4, 0, 3, 0}) pc::mouse_push_buttons(static_cast<std::uint16_t>(bits));
    EXPECT_EQ(wait_hands_off(), 0);
    EXPECT_EQ(host_buttons(), kHostBoth) << "the next gesture is still to come";
}

TEST(ReadKeystroke, TakesTwoCodeKeysWhole) {
    pc::flush_keys();
    pc::push_key('c');
    pc::push_extended_key(pc::kScanDelete);
    EXPECT_EQ(read_keystroke(), 'c');
    EXPECT_EQ(read_keystroke(), kExtendedKey + pc::kScanDelete);
    EXPECT_FALSE(pc::key_ready());
}

}  // namespace
