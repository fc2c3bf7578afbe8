#include "game/resume.h"

#include "game/settings.h"
#include "input/arbitration.h"
#include "media/media_list.h"
#include "show/resume_state.h"
#include "show/show_events.h"

int apply_resume() {
    const show::ResumeState* state = show::resume_state();
    if (state == nullptr) return 0;
    for (int player = 1; player <= kMaxPlayers; ++player)
        player_score(player) = state->scores[static_cast<std::size_t>(player - 1)];
    FirstBuzzCount = state->first_buzzes;
    show::resumed(state->record_path.c_str());
    // Every score but 0 (where every view starts) is told, with nothing added.
    for (int player = 1; player <= kMaxPlayers; ++player)
        if (player_score(player) != 0) show::score(player, 0, player_score(player));
    for (int button = 1; button <= kMaxPlayers; ++button) {
        const std::int16_t owner = state->owners[static_cast<std::size_t>(button - 1)];
        // Only the quiz's contestants own buttons the record gave them; with LEARN = NO,
        // registration gives every button its own contestant again, as at every start.
        if (owner < 1 || owner > kMaxPlayers || player_media(owner).is_empty()) continue;
        button_owner(button) = owner;
        show::owner(button, owner);
    }
    return state->questions;
}
