// SDL's input events taken in by the host: keys and text into the keyboard queue, the keyboard
// buzzers onto the game port, mouse buttons to the mouse driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <initializer_list>
#include <vector>

#include "frontend/sdl/buzzers.h"
#include "frontend/sdl/events.h"
#include "pc/game_port.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/platform.h"
#include "sdl/boot_for_test.h"
#include "support/program_run.h"

namespace {

constexpr int kNoDeviceReleased = 0xFF;

class HostEvents : public ::testing::Test {
protected:
    void SetUp() override {
        sdltest::boot_for_test(input_dir_.path());
        for (int button : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE})
            mouse(static_cast<Uint8>(button), false);
        take_in();
        pc::flush_keys();
        for (int i = 0; i < 8; ++i) pc::mouse_button_state();  // the queued mouse changes
    }
    void TearDown() override { pc::platform::shutdown(); }

    static SDL_Event key_event(SDL_Keycode sym, bool down, std::uint16_t mod, bool repeat) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = mod;
        return event;
    }

    static void key(SDL_Keycode sym, bool down, std::uint16_t mod = KMOD_NONE, bool repeat = false) {
        SDL_Event event = key_event(sym, down, mod, repeat);
        SDL_PushEvent(&event);
    }

    // A key event handled as if SDL had taken it in ago_ms milliseconds before the test began.
    void key_at(int ago_ms, SDL_Keycode sym, bool down, bool repeat = false) const {
        SDL_Event event = key_event(sym, down, KMOD_NONE, repeat);
        event.key.timestamp = start_ms_ - static_cast<Uint32>(ago_ms);
        sdl::handle_event(event);
    }
    Uint32 start_ms_ = SDL_GetTicks();
    qbtest::TempDir input_dir_;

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
        pc::platform::poll_events();
    }

    static std::vector<int> waiting_keys() {
        std::vector<int> codes;
        while (pc::key_ready()) codes.push_back(pc::read_key());
        return codes;
    }

    static std::vector<int> samples(int n) {
        std::vector<int> out;
        out.reserve(static_cast<std::size_t>(n));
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
    key_at(50, SDLK_F5, true);
    key_at(45, SDLK_F5, true, true);  // autorepeat
    key_at(40, SDLK_F7, true);
    key_at(30, SDLK_F5, false);
    key_at(20, SDLK_F7, false);
    take_in();
    sdl::buzzers_settle();
    EXPECT_EQ(samples(5), (std::vector<int>{0xDF, 0x5F, 0x7F, 0xFF, 0xFF}));
    EXPECT_TRUE(waiting_keys().empty());
}

TEST_F(HostEvents, KeyboardBuzzersOfOneMillisecondAreOneChange) {
    // Taken in long after their settle window, together: still one change each, but F7 and F8
    // of the same millisecond are one.
    key_at(30, SDLK_F5, true);
    key_at(20, SDLK_F6, true);
    key_at(10, SDLK_F8, true);
    key_at(10, SDLK_F7, true);
    take_in();
    sdl::buzzers_settle();
    EXPECT_EQ(samples(3), (std::vector<int>{0xDF, 0xCF, 0x0F}));
}

TEST_F(HostEvents, MouseButtonsArriveOneChangeAtATime) {
    mouse(SDL_BUTTON_LEFT, true);
    mouse(SDL_BUTTON_RIGHT, true);
    mouse(SDL_BUTTON_LEFT, false);
    mouse(SDL_BUTTON_MIDDLE, true);
    mouse(SDL_BUTTON_X1, true);  // no such button on the driver
    take_in();
    std::vector<int> states;
    states.reserve(5);
    for (int i = 0; i < 5; ++i) states.push_back(pc::mouse_button_state());
    EXPECT_EQ(states, (std::vector<int>{1, 3, 2, 6, 6}));
}

TEST_F(HostEvents, NoDeviceAndNoBuzzerReadsReleasedAndAbsent) {
    take_in();
    EXPECT_EQ(samples(1), std::vector<int>{kNoDeviceReleased});
}

}  // namespace
