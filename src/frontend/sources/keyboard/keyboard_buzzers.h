// The keyboard buzzers, for trying the program without hardware: F5-F8 hold buttons 1-4 down
// while held. The frontend maps the keys and hands each change over with its event time; at the
// end of each intake of its events the changes go to the merge together, so they are ordered by
// their times among themselves even when taken in after their settle window. Always there and
// taking no place: its buttons 1-4 are the game's buttons 1-4 whatever else is attached. Main
// line.
#pragma once

#include <cstdint>

#include "frontend/sources/source.h"

namespace sources::keyboard {

inline constexpr int kButtons = 4;
// The keyboard buzzers' id in the merge.
inline constexpr int kDevice = -1;
inline constexpr SourceKind kKind{"keyboard", "keyboard", "keyboard", Stamps::EventTime, "F", 5};

// Its description: the press record names it before the devices, the host view lists it first.
const SourceInfo& info();

// Starts and stops with every button let go.
extern const Source kSource;

// The frontend's event clock (milliseconds, as its events are stamped) and CLOCK_MONOTONIC, read
// together once, so that events of the same millisecond get the same stamp.
struct EventClock {
    std::uint32_t now_ms = 0;
    std::int64_t now_us = 0;
    // The stamp of an event at event_ms (never after now).
    std::int64_t stamp_us(std::uint32_t event_ms) const;
};

// Button 1-4 held down or let go at event_ms; a change that changes nothing is dropped.
void key(int button, bool down, std::uint32_t event_ms);
// The intake is over: its changes go to the merge, stamped through clock.
void end_intake(const EventClock& clock);

}  // namespace sources::keyboard
