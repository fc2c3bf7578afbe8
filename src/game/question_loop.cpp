#include "game/question_loop.h"
// TODO(game)
void run_questions() {}
