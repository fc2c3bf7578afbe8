// How the main line's input queries wait without burning a core (internal to src/pc/).
//
// Every input query (game-port read, keystroke test, mouse-button read) first takes in the
// frontend's pending events; a query that finds the same answer as the same query last time then
// yields for at most 1 ms, ending at once when input arrives. So no waiting loop spins without
// seeing new input, and the CPU idles while everyone waits.
#pragma once

namespace pc::detail {

// Ends the program through its exit routines when a stop was requested (machine.cpp).
void stop_if_requested();

enum class Query { GamePort, Keyboard, Mouse, Count };

// Takes in pending events; ends the program here when a stop was requested.
void begin_query();

// Yields when value equals the value this query gave last time.
void end_query(Query query, unsigned value);

}  // namespace pc::detail
