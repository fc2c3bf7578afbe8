#include "input/registration.h"
// TODO(game)
void learn_players() {}
void learn_button(int) {}
