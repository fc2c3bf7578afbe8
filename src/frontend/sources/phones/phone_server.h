// The phones' server: HTTP and WebSocket on a thread of its own (Boost.Beast over Boost.Asio).
// It serves the page and its icon to requests that carry the join code, answers every other
// request with 403, keeps each phone's clock from a continuous ping exchange, and tells its caller
// through a function table when a phone joins and when its button goes down or up. It never calls
// its caller back on any thread but its own, and never blocks the caller's.
//
// Limits: request headers 8 KiB, messages 1 KiB, kMessagesPerSecond a phone (more are dropped),
// kMaxConnections at once (more are closed as they come), kMaxPhones joined in a run (a page
// past them is told all buzzers are taken); a malformed message closes its connection only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/sources/phones/phone_clock.h"

namespace sources::phones {

inline constexpr int kMaxConnections = 64;
inline constexpr int kMaxPhones = 32;
inline constexpr int kMessagesPerSecond = 40;
inline constexpr std::int64_t kSilentLimitUs = 2'000'000;  // a phone silent this long is lost

// A phone as its caller sees it: numbered from 0 in the order phones joined, for the whole run.
struct PhoneInfo {
    int phone = 0;
    std::string name;     // short, from the browser's user agent
    std::string address;  // the peer's IP address
};

// A press or release as the page stamped it, converted to CLOCK_MONOTONIC.
struct ButtonChange {
    int phone = 0;
    bool down = false;
    ConvertedStamp stamp;
    std::int64_t page_us = 0;  // the page's own stamp
    std::int64_t offset_us = 0;
    std::int64_t round_trip_us = 0;
    std::int64_t arrival_us = 0;
};

// What a phone's page shows: its status line, whether the button is live, the contestant's name
// (UTF-8; empty while none holds the phone's button).
struct PageState {
    std::string status;
    bool live = false;
    std::string name;
    bool operator==(const PageState&) const = default;
};

// The caller's side, all called on the server's thread. Each may be null but page_state.
struct ServerHooks {
    void (*joined)(const PhoneInfo& phone) = nullptr;
    void (*button)(const ButtonChange& change) = nullptr;
    // A phone went silent (kSilentLimitUs) or its connection closed; came_back when it reconnects.
    void (*lost)(int phone, bool lost) = nullptr;
    PageState (*page_state)(int phone) = nullptr;
};

// Opens the listening socket for "[ADDR:]PORT" (no ADDR: every IPv4 address of the machine) and
// makes the join code, on the caller's thread. False with a message for the terminal when the
// address cannot be used (taken, not this machine's, malformed).
bool server_listen(const std::string& spec, std::string& message);
// The URLs that join, one per reachable address (loopback only when there is no other): for the
// terminal's "phones: " lines. Empty before server_listen.
std::vector<std::string> server_urls();
const std::string& server_join_code();
// Starts the thread that serves the socket server_listen opened. False when there is none.
bool server_start(const ServerHooks& hooks);
// Ends the thread and every connection, within a second; no hook runs after it returns.
void server_stop();
// Any thread, never blocking: the show changed, each page's state is asked for again.
void server_show_changed();
// The delay bound (clock_delay_bound_us) of every phone connected now: for the merge's settle
// window. Any thread.
std::vector<std::int64_t> server_delay_bounds();
// Each joined phone's clock as measured last (by phone number): for the host view. Any thread.
struct PhoneClockView {
    std::int64_t round_trip_us = 0;  // the lowest in the window; 0 before the first exchange
    std::int64_t uncertainty_us = 0;
};
std::vector<PhoneClockView> server_clock_views();

}  // namespace sources::phones
