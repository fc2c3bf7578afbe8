// Going on from the record of an earlier run (--resume): the frontend reads the record into
// show::resume_state() when it boots; start-up checks it against this quiz and applies it.
#pragma once

// Applies the record's state, once the console is taken over: every contestant's score, the
// buzzer owners of the quiz's contestants, FirstBuzzCount, and tells the frontend: resumed, then
// score (amount 0) for each score but 0 and owner for each owner, before anything else of the
// show. Returns the questions opened so far
// (0 for a new game), from which the question numbers go on.
int apply_resume();
