// Player registration: each contestant claims a button.
#pragma once

void learn_players();
void learn_button(int player_index);  // 0 to 3
