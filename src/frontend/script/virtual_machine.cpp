#include "frontend/script/virtual_machine.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "frontend/host_view/question_notes.h"
#include "frontend/record/press_record.h"
#include "frontend/record/record_reader.h"
#include "frontend/record/show_lines.h"
#include "frontend/script/buzzer_rows.h"
#include "frontend/script/show_sinks.h"
#include "frontend/script/snapshot.h"
#include "frontend/sound/host_sounds.h"
#include "pc/clock.h"
#include "pc/game_port.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/platform.h"
#include "pc/timer.h"

namespace script {
namespace {

constexpr const char* kProgram = "quizbell-scripted";
// A stop asked for by the script ends the run as a SIGTERM would.
constexpr int kStoppedStatus = 128 + 15;

struct State {
    std::int64_t now_ms = 0;
    std::int64_t ticks_run = 0;
    std::int64_t next_tick_ms = 55;  // the first tick, at 54.925 ms
    std::vector<Event> events;
    std::size_t next_event = 0;
    std::int64_t stop_at_ms = -1;
    std::uint8_t lines = pc::kGamePortButtonLines;  // the buttons as the script holds them
    std::uint16_t mouse = 0;
    int logged_leds = 0;
    int tone_hz = 0;
    bool port_present = true;                         // the script's buzzers are attached
    std::int64_t wait_deadline_ms = pc::kNoDeadline;  // handed to the last input-query wait
    std::vector<std::string> log;
    std::FILE* log_file = nullptr;
};

// A plain file-level object: the clock is read on every input query, so no guarded static.
State g_state;

}  // namespace

void log_line(const std::string& what) {
    State& s = g_state;
    std::string line = std::to_string(s.now_ms) + " " + what;
    if (s.log_file != nullptr) {
        std::fputs(line.c_str(), s.log_file);
        std::fputc('\n', s.log_file);
    }
    // Kept in memory only for in-process tests: a scripted run of thousands of questions would
    // otherwise hold every line it has written.
    if (s.log_file == nullptr) s.log.push_back(std::move(line));
}

namespace {

// A snapshot is logged once written; one that failed is said on stderr, and the run goes on.
void snap(const std::string& name) {
    std::string error;
    if (write_snapshot(name, error))
        log_line("snap " + name);
    else
        std::fprintf(stderr, "%s: snapshot %s not written: %s\n", kProgram, name.c_str(), error.c_str());
}

// Takes in every input due by now. Inputs of the same time are one change: one port byte, one
// mouse state.
void take_in_due() {
    State& s = g_state;
    while (s.next_event < s.events.size() && s.events[s.next_event].time_ms <= s.now_ms) {
        const std::int64_t time = s.events[s.next_event].time_ms;
        const std::uint8_t lines_before = s.lines;
        const std::uint16_t mouse_before = s.mouse;
        for (; s.next_event < s.events.size() && s.events[s.next_event].time_ms == time; ++s.next_event) {
            const Event& e = s.events[s.next_event];
            switch (e.kind) {
                case EventKind::Press:
                    s.lines = static_cast<std::uint8_t>(s.lines & ~pc::game_port_button_line(e.button));
                    buzzer_rows_pressed(e.button, s.now_ms * 1000);
                    break;
                case EventKind::Release:
                    s.lines = static_cast<std::uint8_t>(s.lines | pc::game_port_button_line(e.button));
                    break;
                case EventKind::Keys:
                    // An extended key goes in whole or not at all when the queue is nearly full.
                    for (std::size_t k = 0; k < e.codes.size(); ++k) {
                        if (e.codes[k] == 0 && k + 1 < e.codes.size())
                            pc::push_extended_key(e.codes[++k]);
                        else
                            pc::push_key(e.codes[k]);
                    }
                    break;
                case EventKind::MouseDown: s.mouse = static_cast<std::uint16_t>(s.mouse | e.button); break;
                case EventKind::MouseUp: s.mouse = static_cast<std::uint16_t>(s.mouse & ~e.button); break;
                case EventKind::Snap: snap(e.name); break;
                case EventKind::Stop: s.stop_at_ms = s.now_ms; break;
            }
        }
        // Stamped with the virtual time, so a buzz entry carries the time of its press.
        if (s.lines != lines_before) {
            pc::game_port_push_lines(s.lines, s.now_ms * 1000);
            buzzer_rows_held(s.lines);
        }
        if (s.mouse != mouse_before) pc::mouse_push_buttons(s.mouse);
    }
    if (s.stop_at_ms >= 0 && s.now_ms >= s.stop_at_ms) pc::request_stop(kStoppedStatus);
}

// The virtual time of tick n, to the nearest millisecond.
std::int64_t tick_due_ms(std::int64_t n) {
    return static_cast<std::int64_t>(std::llround(static_cast<double>(n) * pc::kTickMs));
}

void run_due_ticks() {
    State& s = g_state;
    while (s.next_tick_ms <= s.now_ms) {
        ++s.ticks_run;
        s.next_tick_ms = tick_due_ms(s.ticks_run + 1);
        pc::run_tick();
    }
}

// The LEDs are logged when the program next waits after they changed.
void log_leds_if_changed() {
    State& s = g_state;
    const int leds = pc::led_mask_from_flags(pc::keyboard_flags());
    if (leds != s.logged_leds) {
        s.logged_leds = leds;
        log_line("leds " + std::to_string(leds));
    }
}

bool read_file(const char* path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

}  // namespace

std::int64_t now_ms() { return g_state.now_ms; }

void advance_ms(std::int64_t ms) {
    State& s = g_state;
    for (std::int64_t i = 0; i < ms; ++i) {
        ++s.now_ms;
        take_in_due();
        run_due_ticks();
    }
}

void load(const Script& sc) {
    State& s = g_state;
    s.events = sc.events;
    s.next_event = 0;
    const std::int64_t last = s.events.empty() ? s.now_ms : s.events.back().time_ms;
    s.stop_at_ms = last + kTailMs;
    s.port_present = sc.port_present;
    pc::game_port_set_attached(sc.port_present);
    buzzer_rows_attached(sc.port_present);
    pc::mouse_set_present(sc.mouse_present);
}

const std::vector<std::string>& log_lines() { return g_state.log; }
std::int64_t last_wait_deadline_ms() { return g_state.wait_deadline_ms; }
void clear_log() { g_state.log.clear(); }

void reset() {
    State& s = g_state;
    if (s.log_file != nullptr) std::fclose(s.log_file);
    s = State{};
    host_facts() = host_view::Facts{};
    buzzer_rows_reset();
}

}  // namespace script

namespace pc::platform {

Program boot(int argc, const char* const* argv) {
    const cli::Options& options =
        cli::read_command_line(argc, argv,
                               {script::kProgram,
                                {{"SCRIPT", "The script of timed inputs to run"},
                                 {"LOG", "Where to write the log of what the program does"}}});
    const char* program = script::kProgram;
    const std::string& script_path = options.positionals.at(0);
    const std::string& log_path = options.positionals.at(1);
    if (!record::load_resume(options)) std::exit(2);
    if (!host_view::load_question_notes_option(options.questions_path, program)) std::exit(2);
    if (!sound::load_host_sounds_option(options.sounds_dir, options.check, program)) std::exit(2);
    std::string text;
    if (!script::read_file(script_path.c_str(), text)) {
        std::fprintf(stderr, "%s: cannot read %s: %s\n", program, script_path.c_str(), std::strerror(errno));
        std::exit(2);
    }
    script::Script sc;
    std::string error;
    if (!script::parse_script(text, sc, error)) {
        std::fprintf(stderr, "%s: %s: %s\n", program, script_path.c_str(), error.c_str());
        std::exit(2);
    }
    script::State& s = script::g_state;
    s.log_file = std::fopen(log_path.c_str(), "w");
    if (s.log_file == nullptr) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", program, log_path.c_str(), std::strerror(errno));
        std::exit(2);
    }
    // Line by line, so that a run that dies half-way still leaves what it observed.
    std::setvbuf(s.log_file, nullptr, _IOLBF, 0);
    script::load(sc);
    // The scripted show is seen on a 16:9 display of 1920 x 1080, which --wide pictures fill.
    if (options.wide) pc::set_wide_display(script::kWideDisplay);
    return options.check ? Program::Check : Program::Show;
}

void poll_events() { script::take_in_due(); }

void take_in_stop_requests() {}

// A pass's wait costs 1 virtual ms, deadline or not: a run's times depend only on its script.
void wait_for_input(std::int64_t deadline_ms) {
    script::g_state.wait_deadline_ms = deadline_ms;
    script::log_leds_if_changed();
    script::advance_ms(1);
}

void pause(int ms) {
    script::log_leds_if_changed();
    script::advance_ms(ms);
}

std::int64_t clock_ms() { return script::g_state.now_ms; }
std::int64_t calendar_seconds() { return script::kEpochSeconds + script::g_state.now_ms / 1000; }

// The show begins: so does its record, when --record names one (this frontend has no default
// place). One that cannot be written ends the start, as in the real program.
bool open_display() {
    std::string message;
    if (record::open_file(cli::options(), false, message) == record::Open::Failed) {
        std::fprintf(stderr, "%s: %s\n", record::kMessagePrefix, message.c_str());
        return false;
    }
    host_view::note_show_started(script::host_facts(), script::now_ms() * 1000);
    if (record::is_open()) host_view::note_record(script::host_facts(), record::file_path().c_str());
    return true;
}

void speaker(int freq_hz, ToneCue cue) {
    script::State& s = script::g_state;
    if (freq_hz != s.tone_hz) {
        s.tone_hz = freq_hz;
        script::log_line(freq_hz == 0 ? std::string("tone off") : "tone " + std::to_string(freq_hz));
    }
    // Every start plays the sound again from its beginning, a tone kept as it was or not.
    if (freq_hz == 0) return;
    if (const sound::HostSound* played = sound::playable_sound(cue))
        script::log_line(std::string("sound ") + sound::cue_name(cue) + " " + played->file);
}

// The script is the whole machine: its buzzers are stamped with virtual time, and tones and LEDs
// go to the log.
Equipment survey_equipment() {
    Equipment equipment;
    if (script::g_state.port_present)
        equipment.buzzers.push_back({"the script's buzzers", "", true, ""});
    else
        equipment.buzzers_note = "the script says port absent";
    equipment.sound = true;
    equipment.sound_device = "the log's tone lines";
    equipment.leds = true;
    equipment.leds_note = "the log's leds lines";
    sound::describe_host_sounds(equipment);
    return equipment;
}

void border_sent(std::uint8_t colour) { script::log_line("border " + std::to_string(colour)); }
void mode_set(int mode) { script::log_line("mode " + std::to_string(mode)); }

void file_event(const char* dos_name, bool ok) {
    script::log_line(std::string("open ") + dos_name + (ok ? " ok" : " fail"));
}

void shutdown() {
    script::State& s = script::g_state;
    // The exit routines darken the LEDs without waiting afterwards; the end counts as a wait.
    script::log_leds_if_changed();
    script::log_line(pc::exit_was_requested() ? std::string("stopped") : "exit " + std::to_string(pc::exit_status()));
    record::write_line(record::end_line(script::now_ms() * 1000, pc::exit_status()));
    record::close_file();
    if (s.log_file != nullptr) {
        std::fclose(s.log_file);
        s.log_file = nullptr;
    }
    // A show whose press record stopped being written ends with a status that says so (the
    // exit routines have all run: the process ends here, its output flushed).
    if (const int status = record::exit_status_after(pc::exit_status()); status != pc::exit_status()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
}

}  // namespace pc::platform
