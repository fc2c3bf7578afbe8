// A device's name on the terminal (the buzzer test, the fallback's message): whatever the device
// calls itself, no byte of it reaches the terminal as a control character.
#include <gtest/gtest.h>

#include <string>

#include "frontend/linux_input/device_info.h"

namespace {

TEST(TerminalText, ControlCharactersBecomeQuestionMarksAndTheRestStays) {
    // A title-setting sequence, a clear screen, DEL; then UTF-8 letters, which stay as they are.
    EXPECT_EQ(linux_input::terminal_text("Pad\x1b]0;owned\x07 \x1b[2J\x7f!"), "Pad?]0;owned? ?[2J?!");
    EXPECT_EQ(linux_input::terminal_text("Bu\xc3\x9f-Set\tA\nB"), "Bu\xc3\x9f-Set?A?B");
    EXPECT_EQ(linux_input::terminal_text(std::string("a\0b", 3)), "a?b");
}

}  // namespace
