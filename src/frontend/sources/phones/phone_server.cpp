// The phones' server: its socket, thread, URLs and what other threads may ask of it.
#include "frontend/sources/phones/phone_server.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <charconv>

#include "frontend/sources/phones/join_code.h"
#include "frontend/sources/phones/server_state.h"

namespace sources::phones {
namespace detail {

Server* g_server = nullptr;

void set_bound(int phone, std::int64_t bound_us) {
    std::lock_guard lock(g_server->bounds_mutex);
    if (static_cast<std::size_t>(phone) >= g_server->bounds.size())
        g_server->bounds.resize(static_cast<std::size_t>(phone) + 1, -1);
    g_server->bounds[static_cast<std::size_t>(phone)] = bound_us;
}

void set_clock_view(int phone, const ClockEstimate& clock) {
    std::lock_guard lock(g_server->bounds_mutex);
    if (static_cast<std::size_t>(phone) >= g_server->clocks.size())
        g_server->clocks.resize(static_cast<std::size_t>(phone) + 1);
    PhoneClockView& view = g_server->clocks[static_cast<std::size_t>(phone)];
    view.round_trip_us = clock_known(clock) ? clock_best_round_trip_us(clock) : 0;
    view.uncertainty_us = clock_known(clock) ? clock_uncertainty_us(clock) : 0;
}

}  // namespace detail

using namespace detail;

namespace {

void accept_next() {
    g_server->acceptor->async_accept([](beast::error_code error, tcp::socket socket) {
        if (error == asio::error::operation_aborted || !g_server->acceptor->is_open()) return;
        if (!error) {
            // Over the limit a connection is closed at once: a flood costs an accept and a close.
            if (g_server->connections.load() >= kMaxConnections) {
                beast::error_code ignored;
                socket.close(ignored);
            } else {
                // Small messages go out at once: a ping queued behind a state message would wait for
                // the page's delayed ACK (40 ms), and that phone's delay bound, which holds every
                // decision, with it.
                beast::error_code ignored;
                socket.set_option(tcp::no_delay(true), ignored);
                serve_http(std::move(socket));
            }
        }
        accept_next();
    });
}

// Each running IPv4 address of the machine's interfaces but loopback.
std::vector<std::string> interface_addresses() {
    std::vector<std::string> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return out;
    for (const ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
        if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET) continue;
        if ((a->ifa_flags & IFF_UP) == 0 || (a->ifa_flags & IFF_LOOPBACK) != 0) continue;
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        const asio::ip::address_v4 address(ntohl(in->sin_addr.s_addr));
        const std::string text = address.to_string();
        if (std::find(out.begin(), out.end(), text) == out.end()) out.push_back(text);
    }
    freeifaddrs(list);
    return out;
}

// "[ADDR:]PORT": the address (empty for every one) and the port; false when malformed.
bool split_spec(const std::string& spec, std::string& address, unsigned& port) {
    const std::size_t colon = spec.rfind(':');
    std::string port_text = colon == std::string::npos ? spec : spec.substr(colon + 1);
    address = colon == std::string::npos ? "" : spec.substr(0, colon);
    if (address.size() >= 2 && address.front() == '[' && address.back() == ']')
        address = address.substr(1, address.size() - 2);
    const auto [end, error] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
    return error == std::errc() && end == port_text.data() + port_text.size() && !port_text.empty() && port >= 1 &&
           port <= 65535;
}

}  // namespace

bool server_listen(const std::string& spec, std::string& message) {
    std::string address_text;
    unsigned port = 0;
    if (!split_spec(spec, address_text, port)) {
        message = "--phones " + spec + ": not [ADDR:]PORT with a port of 1 to 65535";
        return false;
    }
    beast::error_code error;
    const asio::ip::address address = address_text.empty() ? asio::ip::address(asio::ip::address_v4::any())
                                                           : asio::ip::make_address(address_text, error);
    if (error) {
        message = "--phones " + spec + ": '" + address_text + "' is not an IP address";
        return false;
    }
    auto server = std::make_unique<Server>();
    server->code = random_code(kJoinCodeChars);
    if (server->code.empty()) {
        message = "phones: the system's random source gave nothing for the join code";
        return false;
    }
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    tcp::acceptor& acceptor = server->acceptor.emplace(server->io);
    acceptor.open(endpoint.protocol(), error);
    if (!error) acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!error) acceptor.bind(endpoint, error);
    if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
        message = "cannot listen for phones on " + (address_text.empty() ? "port " + std::to_string(port) : spec) +
                  ": " + error.message();
        return false;
    }
    std::vector<std::string> hosts;
    if (address.is_unspecified())
        hosts = interface_addresses();
    else
        hosts.push_back(address.is_v6() ? "[" + address.to_string() + "]" : address.to_string());
    if (hosts.empty()) hosts.push_back("127.0.0.1");
    for (const std::string& host : hosts)
        server->urls.push_back("http://" + host + ":" + std::to_string(port) + "/?j=" + server->code);
    delete g_server;
    g_server = server.release();
    return true;
}

std::vector<std::string> server_urls() { return g_server != nullptr ? g_server->urls : std::vector<std::string>{}; }

const std::string& server_join_code() {
    static const std::string none;
    return g_server != nullptr ? g_server->code : none;
}

bool server_start(const ServerHooks& hooks) {
    if (g_server == nullptr || !g_server->acceptor || g_server->running.load()) return false;
    g_server->hooks = hooks;
    accept_next();
    g_server->running.store(true);
    g_server->thread = std::thread([] { g_server->io.run(); });
    return true;
}

void server_stop() {
    if (g_server == nullptr) return;
    if (g_server->running.exchange(false)) {
        g_server->io.stop();
        g_server->thread.join();
    }
    // The sessions still held by handlers that never ran go with the context.
    delete g_server;
    g_server = nullptr;
}

void server_show_changed() {
    Server* server = g_server;
    if (server == nullptr || !server->running.load()) return;
    asio::post(server->io, [] { send_page_states(); });
}

std::vector<std::int64_t> server_delay_bounds() {
    std::vector<std::int64_t> out;
    if (g_server == nullptr) return out;
    std::lock_guard lock(g_server->bounds_mutex);
    for (const std::int64_t b : g_server->bounds)
        if (b >= 0) out.push_back(b);
    return out;
}

std::vector<PhoneClockView> server_clock_views() {
    if (g_server == nullptr) return {};
    std::lock_guard lock(g_server->bounds_mutex);
    return g_server->clocks;
}

}  // namespace sources::phones
