#include "show/resume_state.h"

#include <cstdio>
#include <optional>

#include "pc/cp437.h"

namespace show {
namespace {

std::optional<ResumeState> g_state;

// "1 "Ada", 2 "Bob"" (names in UTF-8), the contestants who play.
std::string listed(const std::array<SetupContestant, 4>& contestants) {
    std::string out;
    for (std::size_t i = 0; i < contestants.size(); ++i) {
        if (!contestants[i].plays) continue;
        if (!out.empty()) out += ", ";
        out += std::to_string(i + 1) + " \"" + contestants[i].name + "\"";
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
    if (resume_quiz_matches(*g_state, quiz, message)) return true;
    std::fprintf(stderr, "QuizBell: cannot resume: %s\n", message.c_str());
    return false;
}

}  // namespace show
