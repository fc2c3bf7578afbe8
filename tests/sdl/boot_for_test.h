// The SDL frontend booted as its tests need it: buzzers looked for only in input_dir (no real
// buzzer of the machine running the tests takes part), no press record, and the game port's queue
// emptied of what an earlier test left there (the queue outlives a boot).
#pragma once

#include <cstdlib>
#include <filesystem>

#include "cli/command_line.h"
#include "frontend/sources/input_nodes/input_nodes.h"
#include "pc/game_port.h"
#include "pc/platform.h"

namespace sdltest {

inline void boot_for_test(const std::filesystem::path& input_dir) {
    setenv(sources::input_nodes::kInputDirVariable, input_dir.c_str(), 1);
    const char* const argv[] = {"quizbell", "--no-record"};
    pc::platform::boot(2, argv);
    for (int i = 0; i < 256; ++i) pc::game_port_read_tick();
}

}  // namespace sdltest
