// The real program's buzzers: the frontend's sources (frontend/sources/) started and merged on
// the input thread, each merged change onto the game port and into the press record
// (port_feed.h), the devices that cannot be read told and left to SDL's joysticks
// (unreadable.h). No SDL: the frontend gives its list of sources and its hooks.
#pragma once

#include <cstdint>
#include <span>

#include "frontend/sources/report_merge.h"
#include "frontend/sources/source.h"

namespace buzzers {

// How long each report is held so that one stamped earlier but read later still goes first.
inline constexpr std::int64_t kSettleUs = sources::kDefaultSettleUs;

struct Hooks {
    // Any thread: the main line should look at the buzzers (the port's lines moved, the fallback
    // is wanted, a wake-up was asked for).
    void (*wake)() = nullptr;
    // The input thread: the port's lines went to lines, for the change stamped stamp_us.
    void (*pushed)(std::uint8_t lines, std::int64_t stamp_us) = nullptr;
};

// Boot, main line: starts the sources of list (the devices there now attached at once) and the
// input thread, with the tie window given. False when the input thread cannot start: then only
// the keyboard buzzers work.
bool start(const Hooks& hooks, std::span<const sources::Source* const> list, std::int64_t tie_window_us);
// Stops the input thread and the sources; every line reads released and no device is attached.
void close();

// Blocks until every report taken so far has reached the game port (tests, the buzzer test).
void settle();

}  // namespace buzzers
