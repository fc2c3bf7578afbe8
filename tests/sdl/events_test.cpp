// SDL's input events taken in by the host: keys and text into the keyboard queue, the keyboard
// buzzers onto the game port, mouse buttons to the mouse driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "frontend/sdl/events.h"
#include "frontend/sdl/leds.h"
#include "pc/game_port.h"
#include "pc/host.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"

namespace {

constexpr int kNoDeviceReleased = 0xFF;

class HostEvents : public ::testing::Test {
protected:
    void SetUp() override {
        pc::host::boot(pc::Options{});
        for (int i = 0; i < 256; ++i) pc::game_port_read_tick();  // what earlier tests queued
        for (int button : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE}) mouse(static_cast<Uint8>(button), false);
        take_in();
        pc::flush_keys();
        for (int i = 0; i < 8; ++i) pc::mouse_button_state();  // the queued mouse changes
    }
    void TearDown() override { pc::host::shutdown(); }

    static void key(SDL_Keycode sym, bool down, std::uint16_t mod = KMOD_NONE, bool repeat = false) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = mod;
        SDL_PushEvent(&event);
    }

    static void text(const char* utf8) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        SDL_strlcpy(event.text.text, utf8, sizeof event.text.text);
        SDL_PushEvent(&event);
    }

    static void mouse(Uint8 button, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = button;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&event);
    }

    static void take_in() {
        SDL_Delay(sdl::kTakeInIntervalMs + 1);
        pc::host::poll_events();
    }

    static std::vector<int> waiting_keys() {
        std::vector<int> codes;
        while (pc::key_ready()) codes.push_back(pc::read_key());
        return codes;
    }

    static std::vector<int> samples(int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) out.push_back(pc::game_port_read_tick());
        return out;
    }
};

TEST_F(HostEvents, KeysAndTextBecomeDosCodesInOrder) {
    key(SDLK_a, true);  // a printable key types through its text event only
    text("a");
    key(SDLK_a, false);
    text("B+");
    key(SDLK_RETURN, true);
    key(SDLK_F1, true);
    key(SDLK_DELETE, true);
    key(SDLK_BACKSPACE, true, KMOD_LCTRL);
    take_in();
    EXPECT_EQ(waiting_keys(), (std::vector<int>{'a', 'B', '+', 13, 0, 0x3B, 0, 0x53, 127}));
}

TEST_F(HostEvents, KeyboardBuzzersHoldTheLinesAndNeverReachTheQueue) {
    key(SDLK_F5, true);
    key(SDLK_F5, true, KMOD_NONE, true);  // autorepeat
    key(SDLK_F7, true);
    key(SDLK_F5, false);
    key(SDLK_F7, false);
    take_in();
    EXPECT_EQ(samples(5), (std::vector<int>{0xDF, 0x5F, 0x7F, 0xFF, 0xFF}));
    EXPECT_TRUE(waiting_keys().empty());
}

TEST_F(HostEvents, MouseButtonsArriveOneChangeAtATime) {
    mouse(SDL_BUTTON_LEFT, true);
    mouse(SDL_BUTTON_RIGHT, true);
    mouse(SDL_BUTTON_LEFT, false);
    mouse(SDL_BUTTON_MIDDLE, true);
    mouse(SDL_BUTTON_X1, true);  // no such button on the driver
    take_in();
    std::vector<int> states;
    for (int i = 0; i < 5; ++i) states.push_back(pc::mouse_button_state());
    EXPECT_EQ(states, (std::vector<int>{1, 3, 2, 6, 6}));
}

TEST_F(HostEvents, NoDeviceAndNoBuzzerReadsReleasedAndAbsent) {
    take_in();
    EXPECT_EQ(samples(1), std::vector<int>{kNoDeviceReleased});
}

struct TitleCase {
    std::uint8_t flags;
    const char* title;
};
void PrintTo(const TitleCase& c, std::ostream* os) { *os << "flags " << int{c.flags}; }

class LedTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(LedTitle, NamesTheLitLocks) { EXPECT_EQ(sdl::led_title(GetParam().flags), GetParam().title); }

INSTANTIATE_TEST_SUITE_P(
    Flags, LedTitle,
    ::testing::Values(TitleCase{0x00, "QuizBell"}, TitleCase{pc::kFlagScrollLock, "QuizBell  [Scroll]"},
                      TitleCase{pc::kFlagCapsLock, "QuizBell  [Caps]"},
                      TitleCase{pc::kFlagScrollLock | pc::kFlagCapsLock, "QuizBell  [Scroll] [Caps]"},
                      TitleCase{pc::kFlagNumLock, "QuizBell  [Num]"},
                      TitleCase{pc::kLockFlags, "QuizBell  [Scroll] [Caps] [Num]"},
                      TitleCase{0x8F, "QuizBell"}),
    [](const ::testing::TestParamInfo<TitleCase>& p) { return "Flags" + std::to_string(p.param.flags); });

}  // namespace
