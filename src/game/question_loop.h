// The question loop: one pass is one question; returns when the host presses Escape.
#pragma once

void run_questions();
