// How the main line's input queries wait without burning a core (internal to src/pc/).
//
// Every input query (game-port read, keystroke test, mouse-button read) first takes in the
// frontend's pending events and ends the program if a stop was requested. A query that finds the
// same answer as the same query last time then yields (platform::wait_for_input), until input
// arrives or the main line's next deadline (pc::wake_at_ms, or the frontend's own: a frame, the
// calendar's next second); so no waiting loop spins without seeing new input, and the CPU idles
// while everyone waits. A rhythm of the program is therefore timed from the clock, never counted
// in passes: a pass may come at any time after the last. Once input came or the program changed
// the display or the lock flags, each query's first yield lasts one pass only (1 ms), so code that
// queries once on its way to its next output goes on at once, and a loop's second pass blocks.
//
// A query that finds its own input waiting in a queue (keys, a mouse state or port change not yet
// applied) returns at once, so a backlog of typed-ahead keys is worked off without a pause per
// key, while a loop that never reads the keyboard still idles when keys wait. The other queries
// of a loop keep their rule: each pass of a waiting loop still yields once for every query whose
// answer did not change.
//
// Contract for the frontends (pc/platform.h): platform::wait_for_input returns at once when input
// arrives or a stop is requested, and by the deadline it is given.
#pragma once

namespace pc::detail {

enum class Query { GamePort, Keyboard, Mouse, Count };

// Takes in pending events; ends the program here when a stop was requested.
void begin_query();

// Yields when value equals the value this query gave last time, unless the query found input of
// its own waiting (a key, or a queued mouse state or port change it applied).
void end_query(Query query, unsigned value, bool found_waiting);

}  // namespace pc::detail
