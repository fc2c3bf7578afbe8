// The question loop: one pass is one question; returns when the host presses Escape.
#pragma once

// questions_before: the questions an earlier run opened (a resumed show), so the numbers the
// frontend is told go on from there; 0 for a new game.
void run_questions(int questions_before = 0);
