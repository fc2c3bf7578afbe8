#include "show/resume_state.h"

#include <cstdio>
#include <optional>

#include "pc/cp437.h"

namespace show {
namespace {

std::optional<ResumeState> g_state;

// The characters of a name a screen shows: a record may hold any length, a message shows no more.
constexpr std::size_t kShownNameChars = 40;

// name (UTF-8) cut to its first kShownNameChars characters; a byte that is no UTF-8 counts as one.
std::string shown_name(const std::string& name) {
    std::size_t at = 0;
    for (std::size_t chars = 0; at < name.size() && chars < kShownNameChars; ++chars) {
        const std::size_t start = at;
        if (!pc::decode_utf8(name, at)) at = start + 1;
    }
    return name.substr(0, at);
}

// "1 "Ada", 2 "Bob"" (names in UTF-8), the contestants who play.
std::string listed(const std::array<SetupContestant, 4>& contestants) {
    std::string out;
    for (std::size_t i = 0; i < contestants.size(); ++i) {
        if (!contestants[i].plays) continue;
        if (!out.empty()) out += ", ";
        out += std::to_string(i + 1) + " \"" + shown_name(contestants[i].name) + "\"";
    }
    return out.empty() ? "none" : out;
}

}  // namespace

const ResumeState* resume_state() { return g_state ? &*g_state : nullptr; }
void set_resume_state(const ResumeState& state) { g_state = state; }
void clear_resume_state() { g_state.reset(); }

bool resume_quiz_matches(const ResumeState& state, const std::array<SetupContestant, 4>& quiz, std::string& message) {
    std::array<SetupContestant, 4> ours = quiz;
    bool same = true;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        ours[i].name = ours[i].plays ? pc::cp437_text_to_utf8(ours[i].name) : std::string();
        const SetupContestant& theirs = state.contestants[i];
        same = same && ours[i].plays == theirs.plays && (!ours[i].plays || ours[i].name == theirs.name);
    }
    if (same) return true;
    message = "the record " + state.record_path + " is of another quiz: its contestants are " +
              listed(state.contestants) + ", QUIZBELL.INI's are " + listed(ours);
    return false;
}

bool resume_fits(const std::array<SetupContestant, 4>& quiz) {
    if (!g_state) return true;
    std::string message;
    if (!resume_quiz_matches(*g_state, quiz, message)) {
        std::fprintf(stderr, "quizbell: cannot resume: %s\n", message.c_str());
        return false;
    }
    // Said only now the record is known to fit: a refused one never reads as resumed.
    std::fprintf(stderr, "quizbell: resuming from %s, up to line %d: %d question%s opened so far\n",
                 g_state->record_path.c_str(), g_state->record_line, g_state->questions,
                 g_state->questions == 1 ? "" : "s");
    return true;
}

}  // namespace show
