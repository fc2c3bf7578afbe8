#include "frontend/host_view/standings.h"

#include <algorithm>

namespace host_view {

std::vector<Standing> standings(const Facts& facts) {
    std::vector<Standing> out;
    for (int c = 1; c <= kContestants; ++c) {
        const std::int32_t score = facts.scores[static_cast<std::size_t>(c - 1)];
        // A buzzer alone (LEARN = NO gives every one an owner) makes nobody a player.
        const bool plays =
            facts.setup_told ? facts.setup.contestants[static_cast<std::size_t>(c - 1)].plays : listed(facts, c);
        if (plays || score != 0) out.push_back({0, c, score, false});
    }
    std::stable_sort(out.begin(), out.end(), [](const Standing& a, const Standing& b) { return a.score > b.score; });
    for (std::size_t i = 0; i < out.size(); ++i) {
        const bool same_as_before = i > 0 && out[i].score == out[i - 1].score;
        out[i].place = same_as_before ? out[i - 1].place : static_cast<int>(i) + 1;
        if (same_as_before) out[i].shared = out[i - 1].shared = true;
    }
    return out;
}

}  // namespace host_view
