// The fallback joystick path in-process, with SDL's virtual joysticks (they have no event device,
// so they are the fallback's): device events through the frontend's event handling and the merge
// into the game port's queued line changes. Reports taken in by one intake: one device's keep
// their order, different devices' are one change.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "frontend/sdl/buzzers.h"
#include "frontend/sdl/events.h"
#include "pc/game_port.h"
#include "pc/platform.h"
#include "sdl/boot_for_test.h"
#include "support/program_run.h"

namespace {

constexpr std::uint8_t kReleased = 0xF0;  // a device attached, nothing held
constexpr std::uint8_t kNoDevice = 0xFF;  // released, axis lines high: no device

class VirtualJoysticks : public ::testing::Test {
protected:
    void SetUp() override {
        sdltest::boot_for_test(input_dir_.path());
        sdl::buzzers_fall_back();
    }

    void TearDown() override {
        for (SDL_Joystick* joystick : handles_) SDL_JoystickClose(joystick);
        for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
            if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
        pc::platform::shutdown();
    }

    // Attaches a virtual device with button_count buttons; returns the test's own handle to it.
    SDL_Joystick* attach(int button_count) {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 0, button_count, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* joystick = SDL_JoystickOpen(index);
        EXPECT_NE(joystick, nullptr) << SDL_GetError();
        handles_.push_back(joystick);
        take_in();
        return joystick;
    }

    void detach(SDL_Joystick* joystick) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }

    // Sets a button and lets SDL report it, a few milliseconds after the report before.
    static void set(SDL_Joystick* joystick, int button, bool down) {
        SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
        SDL_Delay(3);
        SDL_JoystickUpdate();
    }

    // The next n samples of the port, as the timer tick takes them.
    static std::vector<int> samples(int n) {
        std::vector<int> out;
        out.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) out.push_back(pc::game_port_read_tick());
        return out;
    }

    // One intake of the host's input step, as in a waiting loop, and the merge's settling.
    static void take_in() {
        SDL_Delay(sdl::kTakeInIntervalMs + 1);
        pc::platform::poll_events();
        sdl::buzzers_settle();
    }

    qbtest::TempDir input_dir_;
    std::vector<SDL_Joystick*> handles_;
};

TEST_F(VirtualJoysticks, NoDeviceReadsAbsent) {
    take_in();
    EXPECT_EQ(samples(1), std::vector<int>{kNoDevice});
}

TEST_F(VirtualJoysticks, OneDevicesReportsTakenInTogetherComeOutOneSampleEachInOrder) {
    SDL_Joystick* pad = attach(8);
    EXPECT_EQ(samples(1), std::vector<int>{kReleased});
    set(pad, 0, true);
    set(pad, 1, true);
    set(pad, 0, false);
    set(pad, 3, true);
    take_in();  // all four reports between two samples
    EXPECT_EQ(samples(5), (std::vector<int>{0xD0, 0xC0, 0xE0, 0xA0, 0xA0}));
}

TEST_F(VirtualJoysticks, PressesOfSeveralDevicesInOneIntakeAreOneChange) {
    SDL_Joystick* first = attach(4);
    SDL_Joystick* second = attach(4);
    SDL_Joystick* third = attach(12);
    // SDL reports them in its own device order, whatever the order of the presses: a tie.
    set(third, 11, true);
    set(first, 2, true);
    set(second, 0, true);
    take_in();
    EXPECT_EQ(samples(2), (std::vector<int>{0x40, 0x40}));
    // Taken in apart, they stay apart: device k is button k.
    set(second, 0, false);
    take_in();
    set(second, 3, true);
    take_in();
    EXPECT_EQ(samples(3), (std::vector<int>{0x50, 0x40, 0x40}));
}

TEST_F(VirtualJoysticks, HandsetSetUsesTheRedButtons) {
    SDL_Joystick* set_of_four = attach(20);
    set(set_of_four, 1, true);  // a colour button: nothing
    set(set_of_four, 15, true);
    set(set_of_four, 5, true);
    take_in();
    EXPECT_EQ(samples(3), (std::vector<int>{0xB0, 0xA0, 0xA0}));
}

TEST_F(VirtualJoysticks, UnpluggedDeviceReleasesItsLinesAndPortReadsAbsent) {
    SDL_Joystick* pad = attach(4);
    set(pad, 0, true);
    take_in();
    EXPECT_EQ(samples(1), std::vector<int>{0xD0});
    detach(pad);
    take_in();
    EXPECT_EQ(samples(1), std::vector<int>{kNoDevice});
}

TEST_F(VirtualJoysticks, UnpluggingOneOfTwoKeepsTheOthersButton) {
    SDL_Joystick* first = attach(4);
    SDL_Joystick* second = attach(4);
    set(first, 0, true);
    set(second, 0, true);
    take_in();
    EXPECT_EQ(samples(1), (std::vector<int>{0xC0}));
    detach(first);
    take_in();
    // SDL lets the unplugged device's button go first; then one device is left, and its button 1
    // is contestant button 1.
    EXPECT_EQ(samples(3), (std::vector<int>{0xE0, 0xD0, 0xD0}));
}

TEST_F(VirtualJoysticks, KeyboardBuzzersCombineWithDeviceLines) {
    SDL_Joystick* pad = attach(4);
    set(pad, 1, true);
    take_in();
    const Uint32 now = SDL_GetTicks();
    sdl::buzzers_key(4, true, now - 20);
    sdl::buzzers_key(4, false, now - 10);
    sdl::buzzers_flush();
    sdl::buzzers_settle();
    EXPECT_EQ(samples(4), (std::vector<int>{0xE0, 0xA0, 0xE0, 0xE0}));
}

TEST_F(VirtualJoysticks, OneDeviceReportIsOneChange) {
    SDL_Joystick* pad = attach(4);
    const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
    samples(1);
    SDL_Event event{};
    event.type = SDL_JOYBUTTONDOWN;
    event.jbutton.which = id;
    event.jbutton.state = SDL_PRESSED;
    event.jbutton.timestamp = 1000;
    event.jbutton.button = 0;
    sdl::buzzers_handle_event(event);
    event.jbutton.button = 1;  // same device, same time: the same report
    sdl::buzzers_handle_event(event);
    event.jbutton.timestamp = 1001;
    event.jbutton.button = 2;
    sdl::buzzers_handle_event(event);
    sdl::buzzers_flush();
    sdl::buzzers_settle();
    EXPECT_EQ(samples(3), (std::vector<int>{0xC0, 0x40, 0x40}));
}

}  // namespace
