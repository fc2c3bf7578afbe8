// The key map: SDL keys and modifiers to DOS codes, buzzers and the frontend's own keys.
#include <gtest/gtest.h>

#include "frontend/sdl/keyboard_map.h"

namespace {

using sdl::KeyAction;

struct KeyCase {
    const char* name;
    SDL_Keycode sym;
    std::uint16_t mod;
    KeyAction action;
    std::uint8_t code;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyMap : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyMap, GivesTheDosCode) {
    const KeyCase& c = GetParam();
    const sdl::KeyResult result = sdl::map_key(c.sym, c.mod);
    EXPECT_EQ(result.action, c.action);
    EXPECT_EQ(result.code, c.code);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMap,
    ::testing::Values(KeyCase{"Enter", SDLK_RETURN, KMOD_NONE, KeyAction::Char, 13},
                      KeyCase{"KeypadEnter", SDLK_KP_ENTER, KMOD_NUM, KeyAction::Char, 13},
                      KeyCase{"Escape", SDLK_ESCAPE, KMOD_NONE, KeyAction::Char, 27},
                      KeyCase{"Backspace", SDLK_BACKSPACE, KMOD_NONE, KeyAction::Char, 8},
                      KeyCase{"CtrlBackspaceIsDel", SDLK_BACKSPACE, KMOD_LCTRL, KeyAction::Char, 127},
                      KeyCase{"Tab", SDLK_TAB, KMOD_NONE, KeyAction::Char, 9},
                      KeyCase{"F1", SDLK_F1, KMOD_NONE, KeyAction::Extended, 0x3B},
                      KeyCase{"F4", SDLK_F4, KMOD_NONE, KeyAction::Extended, 0x3E},
                      KeyCase{"F9", SDLK_F9, KMOD_NONE, KeyAction::Extended, 0x43},
                      KeyCase{"F10", SDLK_F10, KMOD_NONE, KeyAction::Extended, 0x44},
                      KeyCase{"Up", SDLK_UP, KMOD_NONE, KeyAction::Extended, 0x48},
                      KeyCase{"Down", SDLK_DOWN, KMOD_NONE, KeyAction::Extended, 0x50},
                      KeyCase{"Left", SDLK_LEFT, KMOD_NONE, KeyAction::Extended, 0x4B},
                      KeyCase{"Right", SDLK_RIGHT, KMOD_NONE, KeyAction::Extended, 0x4D},
                      KeyCase{"Home", SDLK_HOME, KMOD_NONE, KeyAction::Extended, 0x47},
                      KeyCase{"End", SDLK_END, KMOD_NONE, KeyAction::Extended, 0x4F},
                      KeyCase{"PgUp", SDLK_PAGEUP, KMOD_NONE, KeyAction::Extended, 0x49},
                      KeyCase{"PgDn", SDLK_PAGEDOWN, KMOD_NONE, KeyAction::Extended, 0x51},
                      KeyCase{"Insert", SDLK_INSERT, KMOD_NONE, KeyAction::Extended, 0x52},
                      KeyCase{"Delete", SDLK_DELETE, KMOD_NONE, KeyAction::Extended, 0x53},
                      KeyCase{"ShiftedF2StaysF2", SDLK_F2, KMOD_LSHIFT, KeyAction::Extended, 0x3C},
                      KeyCase{"KeypadUpWithoutNumLock", SDLK_KP_8, KMOD_NONE, KeyAction::Extended, 0x48},
                      KeyCase{"KeypadDeleteWithoutNumLock", SDLK_KP_PERIOD, KMOD_NONE, KeyAction::Extended, 0x53},
                      KeyCase{"KeypadDigitWithNumLockIsText", SDLK_KP_8, KMOD_NUM, KeyAction::None, 0},
                      KeyCase{"F5IsBuzzer1", SDLK_F5, KMOD_NONE, KeyAction::Buzzer, 1},
                      KeyCase{"F8IsBuzzer4", SDLK_F8, KMOD_LSHIFT, KeyAction::Buzzer, 4},
                      KeyCase{"LetterIsText", SDLK_a, KMOD_NONE, KeyAction::None, 0},
                      KeyCase{"DigitIsText", SDLK_1, KMOD_NONE, KeyAction::None, 0},
                      KeyCase{"CtrlAIsControlCode", SDLK_a, KMOD_RCTRL, KeyAction::Char, 1},
                      KeyCase{"CtrlZIsControlCode", SDLK_z, KMOD_LCTRL, KeyAction::Char, 26},
                      KeyCase{"CtrlAltLetterIsText", SDLK_q, KMOD_LCTRL | KMOD_LALT, KeyAction::None, 0},
                      KeyCase{"CtrlCStops", SDLK_c, KMOD_LCTRL, KeyAction::Stop, 0},
                      KeyCase{"CtrlBreakStops", SDLK_PAUSE, KMOD_RCTRL, KeyAction::Stop, 0},
                      KeyCase{"PauseAloneDoesNothing", SDLK_PAUSE, KMOD_NONE, KeyAction::None, 0},
                      KeyCase{"AltEnterTogglesFullscreen", SDLK_RETURN, KMOD_LALT, KeyAction::ToggleFullscreen, 0},
                      KeyCase{"F11DoesNothing", SDLK_F11, KMOD_NONE, KeyAction::None, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& p) { return p.param.name; });

TEST(TextCodes, KeepsPrintableAsciiInTheCaseTyped) {
    EXPECT_EQ(sdl::text_codes("aB+-0 9~"), (std::vector<std::uint8_t>{'a', 'B', '+', '-', '0', ' ', '9', '~'}));
}

TEST(TextCodes, DropsCharactersOutsideAscii) {
    EXPECT_EQ(sdl::text_codes("\xC3\xA4x\xE2\x82\xAC"), (std::vector<std::uint8_t>{'x'}));
    EXPECT_TRUE(sdl::text_codes(nullptr).empty());
}

}  // namespace
