// A clean virtual machine and game state for the unit tests of the program's modules.
#pragma once

#include <cstring>

#include <gtest/gtest.h>

#include "console/console.h"
#include "frontend/script/virtual_machine.h"
#include "game/random.h"
#include "game/settings.h"
#include "media/media_list.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/video.h"

class GameUnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        script::reset();
        // No inputs, but a stop after 60 virtual seconds: a test that waits for ever ends instead.
        script::load(script::Script{});
        reset_game_settings();
        clear_all_media_lists();
        reset_console_state();
        seed_random(1);
        pc::flush_keys();
        pc::keyboard_flags_clear(pc::kLockFlags);
        release_mouse();
        pc::set_video_mode(pc::text_mode_80());
        video_init();
    }
    void TearDown() override {
        release_mouse();
        pending_.clear();
    }

    static inline std::vector<script::Event> pending_;

    // Lets go of every mouse button and applies every queued state.
    static void release_mouse() {
        pc::mouse_set_present(true);
        pc::mouse_push_buttons(0);
        while (pc::mouse_button_state() != 0) {}
    }

    // Inputs that arrive ms after now, while the code under test waits.
    static void later(std::int64_t ms, script::EventKind kind, std::vector<std::uint8_t> codes = {}, int button = 0) {
        script::Event event;
        event.time_ms = script::now_ms() + ms;
        event.kind = kind;
        event.codes = std::move(codes);
        event.button = button;
        pending_.push_back(std::move(event));
    }
    // Hands the inputs given with later to the virtual machine.
    static void load_later() {
        script::Script s;
        s.events = pending_;
        pending_.clear();
        script::load(s);
    }

    static void type(const std::string& codes) {
        for (char c : codes) pc::push_key(static_cast<std::uint8_t>(c));
    }

    // The character of a 40-column screen cell (1-based column and row).
    static char cell40(int column, int row) {
        return static_cast<char>(pc::text_memory()[(row - 1) * 80 + (column - 1) * 2]);
    }
    static std::uint8_t attr40(int column, int row) { return pc::text_memory()[(row - 1) * 80 + (column - 1) * 2 + 1]; }
    // A whole 40-column row as text.
    static std::string row40(int row) {
        std::string text;
        for (int column = 1; column <= 40; ++column) text.push_back(cell40(column, row));
        return text;
    }
};
