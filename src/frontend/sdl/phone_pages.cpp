#include "frontend/sdl/phone_pages.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "frontend/buzzers/button_map.h"
#include "frontend/buzzers/port_feed.h"
#include "frontend/sdl/host_window.h"
#include "frontend/sources/phones/phone_source.h"
#include "pc/cp437.h"

namespace sdl {
namespace {

namespace phones = sources::phones;

// What the pages need of the show, copied on the main line for the server's thread.
struct ShowView {
    show::Phase phase = show::Phase::SlideShow;
    int phase_contestant = 0;
    int question = 0;
    std::vector<show::Buzz> buzzes;
    std::array<int, host_view::kContestants> button_owner{};
    std::array<std::string, host_view::kContestants> names;  // UTF-8
};

std::mutex g_view_mutex;
ShowView g_view;
std::uint32_t g_seen_generation = 0;  // of the facts the pages were last given (main line)

// The contestant button (1-4) the phone's one button presses now; 0 for none, -1 while the
// phone is not in the device table yet.
int line_of_phone(int phone) {
    const int device = phones::device_of(phone);
    if (device == 0) return -1;
    const buzzers::DeviceTable table = buzzers::table_copy();
    std::vector<buzzers::BuzzerDevice> states;
    states.reserve(table.devices.size());
    for (const buzzers::TableDevice& d : table.devices) states.push_back(d.state);
    for (std::size_t i = 0; i < table.devices.size(); ++i)
        if (table.devices[i].id == device) return buzzers::port_button_of(states, i, 0);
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
    const int contestant = g_view.button_owner[static_cast<std::size_t>(line - 1)];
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

}  // namespace

bool phones_open(const cli::Options& options) {
    if (options.phones.empty()) return true;
    std::string message;
    if (!phones::open(options.phones, message)) {
        std::fprintf(stderr, "QuizBell: %s\n", message.c_str());
        return false;
    }
    for (const std::string& url : phones::server_urls()) std::printf("phones: %s\n", url.c_str());
    std::fflush(stdout);
    phones::set_page_state(page_state);
    const std::vector<std::string> urls = phones::server_urls();
    if (!urls.empty()) {
        host_facts().phones_url = urls.front();
        ++host_facts().generation;
    }
    g_seen_generation = 0;
    return true;
}

void phones_follow_show(const host_view::Facts& facts) {
    if (!phones::is_open() || facts.generation == g_seen_generation) return;
    g_seen_generation = facts.generation;
    {
        std::lock_guard lock(g_view_mutex);
        g_view.phase = facts.phase;
        g_view.phase_contestant = facts.phase_contestant;
        g_view.question = facts.question;
        g_view.buzzes = facts.buzzes;
        g_view.button_owner = facts.button_owner;
        for (int c = 1; c <= host_view::kContestants; ++c)
            g_view.names[static_cast<std::size_t>(c - 1)] = pc::cp437_text_to_utf8(host_view::name_of(facts, c));
    }
    phones::server_show_changed();
}

}  // namespace sdl
