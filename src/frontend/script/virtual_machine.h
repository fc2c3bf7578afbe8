// The scripted frontend's virtual machine: a virtual clock, the script's inputs applied as they
// fall due, and the log of what the program does. Unit tests that link this frontend use it
// without a script, to move virtual time on and to read what was observed.
//
// LOG, one observation a line, T in virtual milliseconds:
//   T tone HZ | T tone off     the speaker, logged on change only
//   T sound NAME FILE          with --sounds: the host's sound NAME (buzz, correct, incorrect,
//                              warn) from FILE of the sounds folder plays in place of the tone
//                              just started, from its beginning (logged at every start)
//   T leds MASK                the lit lock LEDs (bit 0 Scroll, 1 Caps, 2 Num), logged when the
//                              program next waits (an input-query yield, a pause, or its end)
//                              after the flags changed
//   T border C                 a colour sent to the border register
//   T mode N                   a video mode set (the graphics kit's number)
//   T open NAME ok|fail        a file opened or tested, by the name the program gave
//   T snap NAME                a snapshot written (one that failed is said on stderr instead)
//   T question N               question N of the run opened (1 first)
//   T buzz C POSITION [tie]    an entry of the buzz order as the arbitration appends it: the
//                              owner C of the button (0 while nobody owns it, as in registration)
//                              at POSITION 1-4; " tie" when it came out of a tie-break
//   T verdict C correct|incorrect   the host's verdict on contestant C (again when reversed)
//   T score C AMOUNT SCORE     AMOUNT points added to contestant C's score (negative: taken
//                              off), SCORE the new score
//   T owner BUTTON C           button BUTTON (1-4) now belongs to contestant C (registration,
//                              LEARN = NO at start, or the record a run resumes from)
//   T resumed PATH             the run goes on from the record at PATH (--resume), first thing
//                              once the console is taken over
//   T exit STATUS | T stopped  last: the program ended by itself, or was stopped (status 143)
// The show's lines (question to resumed) are written by the show's fan-out (frontend/show_fanout/).
// The same script gives the same LOG, byte for byte. --record FILE also writes the press record
// (frontend/record/) of the run's show, stamped with the virtual time; without it there is none.
// --wide shows true-colour pictures as on a 16:9 display of kWideDisplay (mode 29 in the LOG).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/script/script.h"
#include "pc/wide_display.h"

namespace script {

// Fixed time of day at virtual time 0: 2026-01-05 09:00:00 UTC.
inline constexpr std::int64_t kEpochSeconds = 1767603600;
// How long a run goes on after the script's last line.
inline constexpr std::int64_t kTailMs = 60000;
// The display a scripted show is seen on, for --wide: a 16:9 projector.
inline constexpr pc::WideDisplay kWideDisplay{1920, 1080};

std::int64_t now_ms();
// Logs one observation at the current virtual time ("tone 1000": the line "T tone 1000").
void log_line(const std::string& what);
// Moves virtual time on by ms, 1 ms at a time: due inputs are taken in and timer ticks run.
void advance_ms(std::int64_t ms);

// Loads a script's inputs to run from the current virtual time on (tests; boot does it for a run).
void load(const Script& script);

// The observations logged so far, one "T what ..." line each, for tests that run without a LOG
// file. A run with a LOG file writes them there only, so a long game does not grow in memory.
const std::vector<std::string>& log_lines();
void clear_log();

// The deadline the program handed its last input-query wait (pc::kNoDeadline: none), which this
// frontend does not wait for (tests).
std::int64_t last_wait_deadline_ms();

// Puts the clock, the inputs and the log back as at start (tests).
void reset();

}  // namespace script
