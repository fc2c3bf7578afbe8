// The show's fan-out, through the scripted frontend's sinks: each event reaches the LOG, the press
// record and the host view's facts it belongs to, the LOG and the record stamped with the
// frontend's clock (a buzz with its press's stamp), and nothing reaches a sink it does not belong to.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "frontend/record/press_record.h"
#include "frontend/script/show_sinks.h"
#include "frontend/script/virtual_machine.h"
#include "show/resume_state.h"
#include "show/show_events.h"
#include "support/case_name.h"
#include "support/program_run.h"

namespace {

constexpr std::int64_t kNowMs = 1234;  // the virtual time every event is told at

struct Told {
    const char* name;
    void (*tell)();
    std::vector<std::string> log;     // the LOG lines it adds, with their time
    std::vector<std::string> record;  // the record lines it adds
    bool (*noted)(const host_view::Facts& facts);
};

void PrintTo(const Told& told, std::ostream* out) { *out << told.name; }

show::ResumeState a_resume_state() {
    show::ResumeState state;
    state.record_path = "/quiz/last.jsonl";
    state.owners = {2, 1, 0, 0};
    state.scores = {10, -5, 0, 0};
    state.first_buzzes = {1, 0, 0, 0};
    state.questions = 7;
    return state;
}

show::Setup a_setup() {
    show::Setup setup;
    setup.contestants[0] = {"Ada", true};
    setup.contestants[2] = {"Chlo\x82", true};  // CP437 e-acute: UTF-8 in the record
    return setup;
}

const Told kTold[] = {
    {"Question",
     [] { show::question(4); },
     {"1234 question 4"},
     {R"({"event":"question","t_us":1234000,"number":4})"},
     [](const host_view::Facts& f) { return f.question == 4 && f.buzzes.empty(); }},
    {"Buzz",
     [] {
         show::buzz({2, 3, 1, 1200500, true});
     },
     {"1234 buzz 2 1 tie"},
     {R"({"event":"buzz","t_us":1200500,"contestant":2,"line":3,"position":1,"gap_ms":0.000,"tie":true})"},
     [](const host_view::Facts& f) { return f.buzzes.size() == 1 && f.buzzes[0].button == 3 && f.buzzes[0].tie; }},
    {"Verdict",
     [] { show::verdict(3, false); },
     {"1234 verdict 3 incorrect"},
     {R"({"event":"verdict","t_us":1234000,"contestant":3,"correct":false})"},
     [](const host_view::Facts& f) { return f.answers[2] == host_view::Answer::Wrong; }},
    {"Score",
     [] { show::score(1, -50, 70); },
     {"1234 score 1 -50 70"},
     {R"({"event":"score","t_us":1234000,"contestant":1,"amount":-50,"score":70})"},
     [](const host_view::Facts& f) { return f.scores[0] == 70; }},
    {"Owner",
     [] { show::owner(4, 2); },
     {"1234 owner 4 2"},
     {R"({"event":"owner","t_us":1234000,"line":4,"contestant":2})"},
     [](const host_view::Facts& f) { return f.button_owner[3] == 2; }},
    {"SetupNamesThePlayersInTheRecordOnly",
     [] { show::setup(a_setup()); },
     {},
     {R"({"event":"quiz","t_us":1234000,"contestants":[{"contestant":1,"name":"Ada"},{"contestant":3,"name":"Chloé"}]})"},
     [](const host_view::Facts& f) { return f.setup_told && f.setup.contestants[2].name == "Chlo\x82"; }},
    {"PhaseGoesToTheHostViewOnly",
     [] { show::phase(show::Phase::Answering, 2); },
     {},
     {},
     [](const host_view::Facts& f) { return f.phase == show::Phase::Answering && f.phase_contestant == 2; }},
    {"EntryGoesToTheHostViewOnly",
     [] {
         show::entry({3, -1, "25", true});
     },
     {},
     {},
     [](const host_view::Facts& f) { return f.entry.target == 3 && f.entry.digits == "25" && f.entry.board; }},
    {"ResumedWithItsState",
     [] {
         show::set_resume_state(a_resume_state());
         show::resumed("/quiz/last.jsonl");
     },
     {"1234 resumed /quiz/last.jsonl"},
     {R"({"event":"resumed","t_us":1234000,"from":"/quiz/last.jsonl","question":7,"owners":[2,1,0,0],)"
      R"("scores":[10,-5,0,0],"first_buzzes":[1,0,0,0]})"},
     [](const host_view::Facts& f) { return f.resumed_from == "/quiz/last.jsonl"; }},
    {"ResumedWithoutAStateWritesNoRecordLine",
     [] { show::resumed("/quiz/gone.jsonl"); },
     {"1234 resumed /quiz/gone.jsonl"},
     {},
     [](const host_view::Facts& f) { return f.resumed_from == "/quiz/gone.jsonl"; }},
};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class ShowFanout : public ::testing::TestWithParam<Told> {
protected:
    void SetUp() override {
        script::reset();
        show::clear_resume_state();
        record::set_opening_line("");
        // A question is open, so a buzz joins its order.
        host_view::note_question(script::host_facts(), 1);
        host_view::note_phase(script::host_facts(), show::Phase::Open, 0);
        script::advance_ms(kNowMs);
        script::clear_log();
        cli::Options options;
        options.record_path = (dir_.path() / "record.jsonl").string();
        std::string message;
        ASSERT_EQ(record::open_file(options, false, message), record::Open::Opened) << message;
    }
    void TearDown() override {
        record::close_file();
        record::set_opening_line("");
        show::clear_resume_state();
        script::reset();
    }
    qbtest::TempDir dir_;
};

TEST_P(ShowFanout, EachSinkGetsWhatBelongsToItOnTheFrontendsClock) {
    const Told& told = GetParam();
    const std::uint32_t generation = script::host_facts().generation;
    told.tell();
    record::close_file();
    EXPECT_EQ(script::log_lines(), told.log);
    EXPECT_EQ(lines_of(dir_.read("record.jsonl")), told.record);
    EXPECT_TRUE(told.noted(script::host_facts()));
    EXPECT_EQ(script::host_facts().generation, generation + 1);  // one change: a redraw
}

INSTANTIATE_TEST_SUITE_P(Events, ShowFanout, ::testing::ValuesIn(kTold), qbtest::ByName());

}  // namespace
