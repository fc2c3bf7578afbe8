// The question loop as a state machine: one function per state does that state's work and names
// what happened; the table below turns that into the next state.
#include "game/question_loop.h"

#include <cstddef>

#include "game/score_entry.h"
#include "game/settings.h"
#include "input/arbitration.h"
#include "input/host_controls.h"
#include "input/port_sampler.h"
#include "media/media_list.h"
#include "pc/ascii.h"
#include "pc/keyboard.h"
#include "pc/speaker.h"
#include "show/show_events.h"

namespace {

enum class State {
    QuestionStart,  // LEDs off; the locked screen and the gate wait
    Open,           // the contestants may buzz in
    NextTurn,       // LEDs off; everyone had a turn, or wait for the next buzz
    AllWrong,
    AwaitBuzz,
    NoAnswer,
    BuzzedIn,  // the next entry of the buzz order is announced
    Judge,
    Verdict,     // tone, media and score entry of the current verdict
    AfterWrong,  // an incorrect verdict scored: tell the others they may still buzz in
    GameOver,
};

// What a state's work came to.
enum class Event { Done, Escape, Relock, AllHadTurn, Buzz, HostEnded, Unowned, Correct, Incorrect, Reversed };

struct Transition {
    State from;
    Event on;
    State to;
};

constexpr Transition kTransitions[] = {
    {State::QuestionStart, Event::Done, State::Open},       {State::QuestionStart, Event::Relock, State::QuestionStart},
    {State::QuestionStart, Event::Escape, State::GameOver}, {State::Open, Event::Done, State::NextTurn},
    {State::NextTurn, Event::AllHadTurn, State::AllWrong},  {State::NextTurn, Event::Done, State::AwaitBuzz},
    {State::AllWrong, Event::Done, State::QuestionStart},   {State::AllWrong, Event::Escape, State::GameOver},
    {State::AwaitBuzz, Event::Buzz, State::BuzzedIn},       {State::AwaitBuzz, Event::HostEnded, State::NoAnswer},
    {State::AwaitBuzz, Event::Escape, State::GameOver},     {State::NoAnswer, Event::Done, State::QuestionStart},
    {State::NoAnswer, Event::Escape, State::GameOver},      {State::BuzzedIn, Event::Unowned, State::NextTurn},
    {State::BuzzedIn, Event::Done, State::Judge},           {State::Judge, Event::Correct, State::Verdict},
    {State::Judge, Event::Incorrect, State::Verdict},       {State::Judge, Event::Escape, State::GameOver},
    {State::Verdict, Event::Reversed, State::Verdict},      {State::Verdict, Event::Correct, State::QuestionStart},
    {State::Verdict, Event::Incorrect, State::AfterWrong},  {State::AfterWrong, Event::Done, State::NextTurn},
};

State next_state(State from, Event on) {
    for (const Transition& t : kTransitions)
        if (t.from == from && t.on == on) return t.to;
    return State::GameOver;  // not reached: every state's events are in the table
}

enum class Verdict { Correct, Incorrect };

// What a verdict sounds, shows and does to the score's sign.
struct VerdictSignal {
    std::uint16_t tone_hz;
    pc::ToneCue cue;
    MediaList* media;
    std::int16_t sign;
    Event event;
};

const VerdictSignal& signal_of(Verdict verdict) {
    static const VerdictSignal signals[] = {
        {CorrectTone, pc::ToneCue::Correct, &CorrectlyMedia, 1, Event::Correct},
        {IncorrectTone, pc::ToneCue::Incorrect, &IncorrectlyMedia, -1, Event::Incorrect},
    };
    return signals[verdict == Verdict::Correct ? 0 : 1];
}

Verdict flipped(Verdict verdict) { return verdict == Verdict::Correct ? Verdict::Incorrect : Verdict::Correct; }

// Questions opened in this run: the number the frontend is told.
int g_questions_opened = 0;

// The state of the current question.
struct Question {
    std::int16_t handled = 0;  // BuzzOrder entries taken so far
    std::int16_t contestant = 0;
    Verdict verdict = Verdict::Correct;
};

// The host's verdict keys, letters in either case; 0 for a key that means nothing here.
std::int16_t judge_key(std::int16_t key) {
    switch (pc::ascii_upper(key)) {
        case 'C':
        case 'R':
        case 'T':
        case 'Y': return kHostLeft;
        case 'F':
        case 'I':
        case 'N':
        case 'W': return kHostRight;
        default: return 0;
    }
}

// The tone sounds from just before the media is drawn until just after.
void sound_and_show(std::uint16_t tone_hz, pc::ToneCue cue, MediaList& media) {
    pc::tone_start(tone_hz, cue);
    media.show_random();
    pc::tone_stop();
}

MediaList& or_unlocked(MediaList& list) { return list.is_empty() ? UnlockedMedia : list; }

// Waits, running the poll step, until a key is ready or both mouse buttons are down; Escape when
// the key was Escape.
Event wait_host_go_on() {
    while (!pc::key_ready() && host_buttons() != kHostBoth) poll_step();
    if (pc::key_ready() && read_keystroke() == pc::kKeyEscape) return Event::Escape;
    return Event::Done;
}

Event question_start(Question&) {
    set_leds(0);
    if (GameGate == 0) return Event::Done;
    show::phase(show::Phase::Locked, 0);
    or_unlocked(LockedMedia).show_random();
    const std::int16_t result = GateHostOnly != 0 ? wait_host_unlock() : wait_hands_off();
    if (result == kEscaped) return Event::Escape;
    return result == 0 ? Event::Done : Event::Relock;
}

Event open_question(Question& q) {
    wait_release();
    install_sampler();
    arm_all();
    show::question(++g_questions_opened);
    show::phase(show::Phase::Open, 0);
    UnlockedMedia.show_random();
    q.handled = 0;
    return Event::Done;
}

Event next_turn(Question& q) {
    set_leds(0);
    return q.handled == PlayerCount ? Event::AllHadTurn : Event::Done;
}

Event all_wrong(Question&) {
    if (AllWrongMedia.is_empty()) return Event::Done;
    show::phase(show::Phase::AllWrong, 0);
    AllWrongMedia.show_random();
    const Event event = wait_host_go_on();
    if (event == Event::Escape) return event;
    wait_release();
    return Event::Done;
}

Event await_buzz(Question& q) {
    for (;;) {
        poll_step();
        if (pc::key_ready() || host_buttons() == kHostBoth) {
            if (pc::key_ready() && read_keystroke() == pc::kKeyEscape) return Event::Escape;
            return Event::HostEnded;
        }
        if (BuzzCount > q.handled) {
            ++q.handled;
            return Event::Buzz;
        }
    }
}

Event no_answer(Question&) {
    if (NoAnswerMedia.is_empty()) return Event::Done;
    show::phase(show::Phase::NoAnswer, 0);
    NoAnswerMedia.show_random();
    return wait_host_unlock() == kEscaped ? Event::Escape : Event::Done;
}

// Takes the entry at handled - 1 out of the buzz order; the entries behind it move up.
void drop_buzz_entry(std::int16_t handled) {
    for (std::int16_t i = handled; i < BuzzCount; ++i)
        BuzzOrder[static_cast<std::size_t>(i - 1)] = BuzzOrder[static_cast<std::size_t>(i)];
    --BuzzCount;
}

Event buzzed_in(Question& q) {
    const std::int16_t button = BuzzOrder[static_cast<std::size_t>(q.handled - 1)];
    const std::int16_t owner = button >= 1 && button <= kMaxPlayers ? button_owner(button) : 0;
    if (owner == 0) {
        // Nobody owns the button: no tone, LEDs or media, and it cannot buzz again this question.
        drop_buzz_entry(q.handled);
        --q.handled;
        return Event::Unowned;
    }
    q.contestant = owner;
    show::phase(show::Phase::Answering, owner);
    pc::tone_start(BuzzTone, pc::ToneCue::Buzz);
    set_leds(owner);
    player_media(owner).show_random();
    pc::tone_stop();
    wait_release();
    return Event::Done;
}

// The poll step runs only on a pass that found neither a key nor a mouse button; an input that
// means nothing here (both buttons, another key) goes straight back to the test.
Event judge(Question& q) {
    for (;;) {
        std::int16_t choice = 0;
        if (pc::key_ready()) {
            const std::int16_t key = read_keystroke();
            if (key == pc::kKeyEscape) return Event::Escape;
            choice = judge_key(key);
        } else {
            choice = host_buttons();  // both buttons together mean nothing here
            if (choice == kHostNone) {
                poll_step();
                continue;
            }
        }
        if (choice == kHostLeft || choice == kHostRight) {
            wait_release();
            q.verdict = choice == kHostLeft ? Verdict::Correct : Verdict::Incorrect;
            return signal_of(q.verdict).event;
        }
    }
}

Event give_verdict(Question& q) {
    const VerdictSignal& signal = signal_of(q.verdict);
    show::verdict(q.contestant, q.verdict == Verdict::Correct);
    sound_and_show(signal.tone_hz, signal.cue, *signal.media);
    if (enter_score(static_cast<std::int16_t>(signal.sign * q.contestant)) == -1) {
        // Reversed: the other verdict for the same contestant; points entered so far stay.
        q.verdict = flipped(q.verdict);
        return Event::Reversed;
    }
    return signal.event;
}

Event after_wrong(Question& q) {
    show::phase(show::Phase::Open, 0);  // the others may still buzz in
    // Nobody is waiting yet and someone may still buzz in: say so.
    if (BuzzCount <= q.handled && q.handled < PlayerCount) or_unlocked(UnansweredMedia).show_random();
    return Event::Done;
}

Event run_state(State state, Question& q) {
    switch (state) {
        case State::QuestionStart: return question_start(q);
        case State::Open: return open_question(q);
        case State::NextTurn: return next_turn(q);
        case State::AllWrong: return all_wrong(q);
        case State::AwaitBuzz: return await_buzz(q);
        case State::NoAnswer: return no_answer(q);
        case State::BuzzedIn: return buzzed_in(q);
        case State::Judge: return judge(q);
        case State::Verdict: return give_verdict(q);
        case State::AfterWrong: return after_wrong(q);
        case State::GameOver: break;
    }
    return Event::Escape;
}

}  // namespace

void run_questions(int questions_before) {
    g_questions_opened = questions_before;
    Question question;
    State state = State::QuestionStart;
    while (state != State::GameOver) {
        if (state == State::QuestionStart) question = Question{};
        state = next_state(state, run_state(state, question));
    }
}
