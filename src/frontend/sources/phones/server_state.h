// What the phones' server's files share (phone_server.cpp, http_session.cpp, phone_socket.cpp):
// the server's state and the hand-overs between them. Not for use outside this folder.
#pragma once

// Before Asio: 1.74 uses std::exchange without including it.
#include <utility>

#include <time.h>

#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "frontend/sources/phones/phone_clock.h"
#include "frontend/sources/phones/phone_server.h"

namespace sources::phones::detail {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

inline std::int64_t now_us() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

class PhoneSocket;

struct Phone {
    std::string token;
    PhoneInfo info;
    ClockEstimate clock;
    bool down = false;
    bool lost = false;
    std::weak_ptr<PhoneSocket> session;
};

// The server's state: the socket and the phones belong to its thread once it runs; the mutex
// guards what other threads read (the delay bounds).
// The context is declared last, so it goes first, with the sessions its handlers hold, while the
// counts they keep are still there; the acceptor, which needs the context, is ended before both.
struct Server {
    std::string code;
    std::vector<std::string> urls;
    ServerHooks hooks;
    std::thread thread;
    std::atomic<bool> running{false};
    std::atomic<int> connections{0};
    std::vector<Phone> phones;
    std::mutex bounds_mutex;
    std::vector<std::int64_t> bounds;    // per phone, -1 while not connected
    std::vector<PhoneClockView> clocks;  // per phone
    std::optional<tcp::acceptor> acceptor;
    asio::io_context io{1};

    ~Server() { acceptor.reset(); }
};

// The one server (phone_server.cpp owns it): null before server_listen and after server_stop.
extern Server* g_server;

// Phone's delay bound as other threads read it (-1: not connected), and its clock.
void set_bound(int phone, std::int64_t bound_us);
void set_clock_view(int phone, const ClockEstimate& clock);

// One open socket, counted against kMaxConnections while it lives.
struct ConnectionCount {
    ConnectionCount() { g_server->connections.fetch_add(1); }
    ~ConnectionCount() { g_server->connections.fetch_sub(1); }
    ConnectionCount(const ConnectionCount&) = delete;
    ConnectionCount& operator=(const ConnectionCount&) = delete;
};

// A connection just accepted: its requests are read and answered (http_session.cpp).
void serve_http(tcp::socket socket);
// A request that carried the code asked for the phones' WebSocket: it is answered, and the socket
// becomes a phone's (phone_socket.cpp).
void open_phone_socket(tcp::socket socket, std::string address, std::string agent,
                       http::request<http::empty_body> upgrade);
// Every connected phone's page is sent its state if it changed (phone_socket.cpp).
void send_page_states();

}  // namespace sources::phones::detail
