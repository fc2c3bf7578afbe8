#include "frontend/host_view/phase_text.h"

namespace host_view {
namespace {

using show::Phase;

constexpr const char* kEscEnds = "Esc: credits and end.";

// Mouse words appear only where the host may use the mouse.
std::string with_mouse(const Facts& facts, const char* words) { return facts.setup.mouse ? words : ""; }

std::string question_word(int number) { return "QUESTION " + std::to_string(number); }

PhaseText slide_show(const Facts& facts, bool credits) {
    PhaseText t;
    t.headline =
        credits ? "CREDITS - the game is over." : "SLIDE SHOW before the game: the advertisements, then the welcome.";
    t.keys = credits ? "Esc ends the credits and the program; a letter or digit starts them again; any other "
                       "key: the next file."
                     : "Esc ends this show; a letter or digit starts it again; any other key: the next file.";
    t.keys += with_mouse(facts, " Left button: next; right button: again; both buttons: end.");
    return t;
}

PhaseText registration(const Facts& facts) {
    const int c = facts.phase_contestant;
    return {"REGISTRATION - " + label_of(facts, c) + ": press your buzzer to claim it.",
            "Esc quits the program at once; any other key starts " + name_of(facts, c) + "'s turn again."};
}

PhaseText locked(const Facts& facts) {
    const bool hands_off = facts.setup.gate != show::Gate::HostOnly;
    return {question_word(last_question(facts) + 1) + " LOCKED - " +
                (hands_off ? "buzzers must stay up." : "buzzers are ignored."),
            "Any key but Esc" + with_mouse(facts, " or both buttons") + " opens it. " + kEscEnds};
}

PhaseText open(const Facts& facts) {
    return {question_word(facts.question) + " OPEN - contestants may buzz.",
            std::string(kEscEnds) + " Any other key" + with_mouse(facts, " or both buttons") + ": nobody answers."};
}

PhaseText judging(const Facts& facts) {
    return {"JUDGING " + label_of(facts, facts.phase_contestant) + ": C R T Y" + with_mouse(facts, " or left button") +
                " = correct; F I N W" + with_mouse(facts, " or right button") + " = wrong",
            std::string(kEscEnds) + " Other keys do nothing."};
}

PhaseText score_entry(const Facts& facts) {
    const show::Entry& e = facts.entry;
    PhaseText t;
    t.headline = "SCORE ENTRY for " + label_of(facts, e.target) + ": " + entry_amount(e);
    t.keys = std::string("Enter adds") + (e.board ? " and shows the board" : "") +
             ", F1-F4 give to another, Del reverses, Esc drops. Digits type the amount, Backspace takes "
             "one back, + or - sets the sign";
    t.keys += facts.setup.scoreboard ? " and asks for the board, Space: no board." : ".";
    t.keys += with_mouse(facts, " Both buttons = Enter.");
    return t;
}

PhaseText scoreboard(const Facts& facts) {
    const show::Entry& e = facts.entry;
    return {"SCOREBOARD is up; score entry for " + label_of(facts, e.target) + " stands at " + entry_amount(e) + ".",
            "A digit starts a new amount; + - F1-F4 Del act as in score entry; any other key" +
                with_mouse(facts, " or both buttons") + ": done."};
}

PhaseText host_goes_on(const Facts& facts, const char* what) {
    return {std::string(what) + " - " + question_word(facts.question) + " is over.",
            "Any key but Esc" + with_mouse(facts, " or both buttons") + ": the next question. " + kEscEnds};
}

}  // namespace

std::string label_of(const Facts& facts, int contestant) {
    return name_of(facts, contestant) + " (" + std::to_string(contestant) + ")";
}

std::string entry_amount(const show::Entry& entry) {
    return (entry.sign < 0 ? "-" : "+") + (entry.digits.empty() ? std::string("0") : entry.digits);
}

PhaseText phase_text(const Facts& facts) {
    if (!facts.phase_told) return {"QuizBell is starting.", ""};
    switch (facts.phase) {
        case Phase::SlideShow: return slide_show(facts, false);
        case Phase::Credits: return slide_show(facts, true);
        case Phase::Registration: return registration(facts);
        case Phase::Locked: return locked(facts);
        case Phase::Open: return open(facts);
        case Phase::Answering: return judging(facts);
        case Phase::ScoreEntry: return score_entry(facts);
        case Phase::Scoreboard: return scoreboard(facts);
        case Phase::NoAnswer: return host_goes_on(facts, "NO ANSWER");
        case Phase::AllWrong: return host_goes_on(facts, "ALL WRONG");
    }
    return {};
}

}  // namespace host_view
