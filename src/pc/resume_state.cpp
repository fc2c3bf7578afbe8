#include "pc/resume_state.h"

#include <cstdio>
#include <optional>

#include "pc/cp437.h"

namespace pc {
namespace {

std::optional<ResumeState> g_state;

// "1 Ada, 2 Bob" (names in UTF-8).
std::string listed(const std::vector<show::Contestant>& contestants) {
    std::string out;
    for (const show::Contestant& c : contestants) {
        if (!out.empty()) out += ", ";
        out += std::to_string(c.number) + " \"" + c.name + "\"";
    }
    return out.empty() ? "none" : out;
}

}  // namespace

const ResumeState* resume_state() { return g_state ? &*g_state : nullptr; }
void set_resume_state(const ResumeState& state) { g_state = state; }
void clear_resume_state() { g_state.reset(); }

bool resume_quiz_matches(const ResumeState& state, const std::vector<show::Contestant>& quiz,
                         std::string& message) {
    std::vector<show::Contestant> ours = quiz;
    for (show::Contestant& c : ours) c.name = pc::cp437_text_to_utf8(c.name);
    bool same = ours.size() == state.contestants.size();
    for (std::size_t i = 0; same && i < ours.size(); ++i)
        same = ours[i].number == state.contestants[i].number && ours[i].name == state.contestants[i].name;
    if (same) return true;
    message = "the record " + state.record_path + " is of another quiz: its contestants are " +
              listed(state.contestants) + ", QUIZBELL.INI's are " + listed(ours);
    return false;
}

bool resume_fits(const std::vector<show::Contestant>& quiz) {
    if (!g_state) return true;
    std::string message;
    if (resume_quiz_matches(*g_state, quiz, message)) return true;
    std::fprintf(stderr, "QuizBell: cannot resume: %s\n", message.c_str());
    return false;
}

}  // namespace pc
