#include "frontend/sdl/phone_buzzers.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>

#include "frontend/linux_input/input_thread.h"
#include "frontend/linux_input/monotonic_clock.h"
#include "frontend/phones/phone_server.h"
#include "frontend/sdl/buzzer_map.h"
#include "frontend/sdl/buzzers.h"
#include "pc/cp437.h"

namespace sdl {
namespace {

// Phone n is merge device kFirstPhoneDevice - n: below the keyboard's and the joysticks' ids.
constexpr int kFirstPhoneDevice = -1'000'000;

int device_of(int phone) { return kFirstPhoneDevice - phone; }

// What the pages need of the show, copied on the main line for the server's thread.
struct ShowView {
    show::Phase phase = show::Phase::SlideShow;
    int phase_contestant = 0;
    int question = 0;
    std::vector<show::Buzz> buzzes;
    std::array<int, host_view::kContestants> line_owner{};
    std::array<std::string, host_view::kContestants> names;  // UTF-8
};

std::mutex g_view_mutex;
ShowView g_view;
bool g_open = false;
std::uint32_t g_seen_generation = 0;  // of the facts the pages were last given (main line)

// The contestant button (1-4) the phone's one button presses now; 0 for none, -1 while the
// phone is not in the device table yet.
int line_of_phone(int phone) {
    const BuzzerTable table = buzzers_table();
    std::vector<BuzzerDevice> states;
    for (const TableDevice& d : table.devices) states.push_back(d.state);
    for (std::size_t i = 0; i < table.devices.size(); ++i)
        if (table.devices[i].id == device_of(phone)) return contestant_button_of(states, i, 0);
    return -1;
}

phones::PageState page_state(int phone) {
    const int line = line_of_phone(phone);
    phones::PageState state;
    if (line < 0) {
        state.status = "waiting";
        return state;
    }
    if (line == 0) {
        state.status = "all buzzers are taken";
        return state;
    }
    std::lock_guard lock(g_view_mutex);
    const int contestant = g_view.line_owner[static_cast<std::size_t>(line - 1)];
    if (contestant >= 1 && contestant <= host_view::kContestants)
        state.name = g_view.names[static_cast<std::size_t>(contestant - 1)];
    int position = 0;
    for (const show::Buzz& b : g_view.buzzes)
        if (b.button == line) position = b.position;
    const int answering = g_view.phase_contestant;
    switch (g_view.phase) {
        case show::Phase::Open:
            state.live = true;
            state.status = position > 0 ? "in at position " + std::to_string(position) : "open";
            return state;
        case show::Phase::Answering: {
            // The contestant who answers sees their place; everyone else sees who answers.
            const bool mine = std::any_of(g_view.buzzes.begin(), g_view.buzzes.end(), [&](const show::Buzz& b) {
                return b.contestant == answering && b.button == line;
            });
            if (mine && position > 0)
                state.status = "in at position " + std::to_string(position);
            else if (answering >= 1 && answering <= host_view::kContestants)
                state.status = "answering: " + g_view.names[static_cast<std::size_t>(answering - 1)];
            else
                state.status = "answering";
            return state;
        }
        case show::Phase::Locked: state.status = "locked"; return state;
        default: break;
    }
    state.status = g_view.question == 0 ? "joined as buzzer " + std::to_string(line) : "waiting";
    return state;
}

void joined(const phones::PhoneInfo& phone) {
    auto info = std::make_shared<linux_input::DeviceInfo>();
    info->path = phone.address;
    info->name = phone.name;
    info->source = linux_input::DeviceSource::Phone;
    info->button_count = 1;
    linux_input::Report report;
    report.t_us = linux_input::monotonic_us();
    report.device = device_of(phone.phone);
    report.kind = linux_input::ReportKind::Attached;
    report.info = std::move(info);
    linux_input::input_submit({&report, 1});
}

void button(const phones::ButtonChange& change) {
    linux_input::Report report;
    report.t_us = change.stamp.t_us;
    report.device = device_of(change.phone);
    report.down = change.down ? 1u : 0u;
    linux_input::input_submit({&report, 1});
}

}  // namespace

bool phones_open(const cli::Options& options) {
    if (options.phones.empty()) return true;
    std::string message;
    if (!phones::server_listen(options.phones, message)) {
        std::fprintf(stderr, "QuizBell: %s\n", message.c_str());
        return false;
    }
    for (const std::string& url : phones::server_urls()) std::printf("phones: %s\n", url.c_str());
    std::fflush(stdout);
    g_open = true;
    return true;
}

void phones_start() {
    if (!g_open) return;
    phones::ServerHooks hooks;
    hooks.joined = joined;
    hooks.button = button;
    hooks.page_state = page_state;
    g_seen_generation = 0;
    phones::server_start(hooks);
}

void phones_stop() {
    if (!g_open) return;
    phones::server_stop();
    g_open = false;
}

void phones_follow_show(const host_view::Facts& facts) {
    if (!g_open || facts.generation == g_seen_generation) return;
    g_seen_generation = facts.generation;
    {
        std::lock_guard lock(g_view_mutex);
        g_view.phase = facts.phase;
        g_view.phase_contestant = facts.phase_contestant;
        g_view.question = facts.question;
        g_view.buzzes = facts.buzzes;
        g_view.line_owner = facts.line_owner;
        for (int c = 1; c <= host_view::kContestants; ++c)
            g_view.names[static_cast<std::size_t>(c - 1)] = pc::cp437_text_to_utf8(host_view::name_of(facts, c));
    }
    phones::server_show_changed();
}

}  // namespace sdl
