// The lock LEDs as the window title shows them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "frontend/linux_system/leds.h"
#include "pc/keyboard.h"

namespace {

struct TitleCase {
    std::uint8_t flags;
    const char* title;
};
void PrintTo(const TitleCase& c, std::ostream* os) { *os << "flags " << int{c.flags}; }

class LedTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(LedTitle, NamesTheLitLocks) { EXPECT_EQ(linux_system::led_title(GetParam().flags), GetParam().title); }

INSTANTIATE_TEST_SUITE_P(
    Flags, LedTitle,
    ::testing::Values(TitleCase{0x00, "QuizBell"}, TitleCase{pc::kFlagScrollLock, "QuizBell  [Scroll]"},
                      TitleCase{pc::kFlagCapsLock, "QuizBell  [Caps]"},
                      TitleCase{pc::kFlagScrollLock | pc::kFlagCapsLock, "QuizBell  [Scroll] [Caps]"},
                      TitleCase{pc::kFlagNumLock, "QuizBell  [Num]"},
                      TitleCase{pc::kLockFlags, "QuizBell  [Scroll] [Caps] [Num]"}, TitleCase{0x8F, "QuizBell"}),
    [](const ::testing::TestParamInfo<TitleCase>& p) { return "Flags" + std::to_string(p.param.flags); });

}  // namespace
