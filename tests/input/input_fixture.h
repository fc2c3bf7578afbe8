// What the input tests share: a clean machine and game state per test, and port helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "frontend/script/virtual_machine.h"
#include "game/random.h"
#include "game/settings.h"
#include "input/arbitration.h"
#include "input/port_sampler.h"
#include "pc/game_port.h"
#include "pc/timer.h"

namespace qbtest {

// The port byte's button lines with the given buttons (1-4) pressed, the others up.
inline std::uint8_t lines_pressed(std::initializer_list<int> buttons) {
    unsigned lines = pc::kGamePortButtonLines;
    for (int b : buttons) lines &= ~static_cast<unsigned>(ButtonMask[static_cast<std::size_t>(b - 1)]);
    return static_cast<std::uint8_t>(lines);
}

// The pressed-button set the sampler hands out for those buttons.
inline std::int16_t set_of(std::initializer_list<int> buttons) {
    return static_cast<std::int16_t>(~lines_pressed(buttons) & pc::kGamePortButtonLines);
}

// Queues one port change and records it with one main-line sampling step.
inline void change_port(std::uint8_t lines) {
    pc::game_port_push_lines(lines);
    sample_port();
}

// Every unread sample, oldest first.
inline std::vector<std::int16_t> drain() {
    std::vector<std::int16_t> out;
    for (std::int16_t s = next_sample(); s != -1; s = next_sample()) out.push_back(s);
    return out;
}

// Names a parameterised case after its `name` field.
struct CaseName {
    template <class T>
    std::string operator()(const ::testing::TestParamInfo<T>& case_info) const {
        return case_info.param.name;
    }
};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        script::reset();
        pc::game_port_reset();
        reset_port_sampler();
        pc::set_tick_vector(&pc::platform_tick_handler);
        reset_game_settings();
        FirstBuzzCount.fill(0);
        seed_random(1);
    }
    void TearDown() override {
        reset_port_sampler();
        pc::set_tick_vector(&pc::platform_tick_handler);
    }
};

}  // namespace qbtest
