#include "frontend/phones/phone_server.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

// Before Asio: 1.74 uses std::exchange without including it.
#include <utility>

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <charconv>
#include <chrono>
#include <cmath>
#include <deque>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "frontend/phones/join_code.h"

namespace phones {

extern const std::string_view kPageHtml;

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Json = nlohmann::json;

constexpr std::uint32_t kHeaderLimit = 8 * 1024;
constexpr std::size_t kMessageLimit = 1024;
constexpr std::size_t kMaxQueuedWrites = 32;
constexpr auto kHttpTimeout = std::chrono::seconds(5);
constexpr auto kPingInterval = std::chrono::milliseconds(1000);
constexpr auto kQuickPingInterval = std::chrono::milliseconds(150);
constexpr int kQuickPings = 8;                            // just after a connect
constexpr std::int64_t kCloseAfterSilentUs = 10'000'000;  // a lost phone's connection is ended
constexpr int kTokenChars = 26;                           // 130 bits

constexpr std::string_view kIconSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 64\"><circle cx=\"32\" cy=\"32\" r=\"28\" "
    "fill=\"#c01818\"/><circle cx=\"32\" cy=\"32\" r=\"18\" fill=\"#f04040\"/></svg>";

std::int64_t now_us() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

class WsSession;

struct Phone {
    std::string token;
    PhoneInfo info;
    ClockEstimate clock;
    bool down = false;
    bool lost = false;
    std::weak_ptr<WsSession> session;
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
    std::vector<std::int64_t> bounds;  // per phone, -1 while not connected
    std::optional<tcp::acceptor> acceptor;
    asio::io_context io{1};

    ~Server() { acceptor.reset(); }
};

Server* g_server = nullptr;

void set_bound(int phone, std::int64_t bound_us) {
    std::lock_guard lock(g_server->bounds_mutex);
    if (static_cast<std::size_t>(phone) >= g_server->bounds.size())
        g_server->bounds.resize(static_cast<std::size_t>(phone) + 1, -1);
    g_server->bounds[static_cast<std::size_t>(phone)] = bound_us;
}

// One open socket, counted against kMaxConnections while it lives.
struct ConnectionCount {
    ConnectionCount() { g_server->connections.fetch_add(1); }
    ~ConnectionCount() { g_server->connections.fetch_sub(1); }
    ConnectionCount(const ConnectionCount&) = delete;
    ConnectionCount& operator=(const ConnectionCount&) = delete;
};

// The value of name in a query string ("a=1&j=xyz"), percent-escapes left as they are.
std::string_view query_value(std::string_view query, std::string_view name) {
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        if (pair.size() > name.size() && pair.substr(0, name.size()) == name && pair[name.size()] == '=')
            return pair.substr(name.size() + 1);
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return {};
}

// A short name for the phone from its browser's user agent: the platform and the browser.
std::string short_name(std::string_view agent) {
    auto has = [&](std::string_view word) { return agent.find(word) != std::string_view::npos; };
    std::string platform = has("iPhone")    ? "iPhone"
                           : has("iPad")    ? "iPad"
                           : has("Android") ? "Android"
                           : has("Linux")   ? "Linux"
                           : has("Mac")     ? "Mac"
                           : has("Windows") ? "Windows"
                                            : "phone";
    const char* browser = has("Firefox") || has("FxiOS")  ? "Firefox"
                          : has("Edg/")                   ? "Edge"
                          : has("Chrome") || has("CriOS") ? "Chrome"
                          : has("Safari")                 ? "Safari"
                                                          : "";
    return *browser != '\0' ? platform + " " + browser : platform;
}

// The page's stamps: milliseconds as a JSON number, to microseconds.
bool stamp_field(const Json& message, const char* key, std::int64_t& out_us) {
    const auto it = message.find(key);
    if (it == message.end() || !it->is_number()) return false;
    const double ms = it->get<double>();
    if (!std::isfinite(ms) || std::fabs(ms) > 1e13) return false;
    out_us = std::llround(ms * 1000.0);
    return true;
}

class WsSession : public std::enable_shared_from_this<WsSession> {
public:
    WsSession(tcp::socket&& socket, std::string address, std::string agent)
        : ws_(std::move(socket)),
          timer_(ws_.get_executor()),
          silence_(ws_.get_executor()),
          address_(std::move(address)),
          agent_(std::move(agent)) {}

    void accept(http::request<http::empty_body> request) {
        request_ = std::move(request);
        ws_.read_message_max(kMessageLimit);
        websocket::stream_base::timeout timeout = websocket::stream_base::timeout::suggested(beast::role_type::server);
        timeout.idle_timeout = websocket::stream_base::none();  // silence is judged by the pings
        timeout.keep_alive_pings = false;
        ws_.set_option(timeout);
        ws_.async_accept(request_, [self = shared_from_this()](beast::error_code error) {
            if (error) return;
            self->heard(now_us());
            self->read();
            self->tick();
        });
    }

    void send_state() {
        if (phone_ < 0 || g_server->hooks.page_state == nullptr) return;
        const PageState state = g_server->hooks.page_state(phone_);
        if (sent_state_ && state == *sent_state_) return;
        sent_state_ = state;
        send(Json{{"t", "status"}, {"text", state.status}, {"live", state.live}, {"name", state.name}}.dump(
            -1, ' ', false, Json::error_handler_t::replace));
    }

    void close() {
        if (closed_) return;
        closed_ = true;
        timer_.cancel();
        silence_.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(ws_).close();
    }

    void replaced() {
        phone_ = -1;
        send(Json{{"t", "replaced"}}.dump());
        timer_.expires_after(std::chrono::milliseconds(200));
        timer_.async_wait([self = shared_from_this()](beast::error_code) { self->close(); });
    }

private:
    void read() {
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error) return self->gone();
            const std::string text = beast::buffers_to_string(self->buffer_.data());
            self->buffer_.consume(self->buffer_.size());
            if (!self->ws_.got_text() || !self->take(text)) {
                self->close();
                return self->gone();
            }
            self->read();
        });
    }

    // One message from the page; false when it is malformed.
    bool take(const std::string& text) {
        const std::int64_t arrival_us = now_us();
        heard(arrival_us);
        if (arrival_us - second_start_us_ >= 1'000'000) {
            second_start_us_ = arrival_us;
            messages_this_second_ = 0;
        }
        const Json message = Json::parse(text, nullptr, false);
        if (message.is_discarded() || !message.is_object()) return false;
        const auto kind = message.find("t");
        if (kind == message.end() || !kind->is_string()) return false;
        const std::string& t = kind->get_ref<const std::string&>();
        if (++messages_this_second_ > kMessagesPerSecond) return true;  // dropped, not malformed
        if (t == "hello") return hello(message);
        if (phone_ < 0) return false;  // nothing before the hello
        if (t == "pong") return pong(message, arrival_us);
        if (t == "down" || t == "up") return button(message, t == "down", arrival_us);
        return false;
    }

    bool hello(const Json& message) {
        if (phone_ >= 0) return false;
        const auto token = message.find("token");
        std::string given;
        if (token != message.end()) {
            if (!token->is_string()) return false;
            given = token->get<std::string>();
        }
        std::vector<Phone>& phones = g_server->phones;
        for (Phone& p : phones)
            if (!given.empty() && same_secret(given, p.token)) phone_ = p.info.phone;
        if (phone_ < 0) {
            Phone p;
            p.token = random_code(kTokenChars);
            if (p.token.empty()) return false;
            p.info.phone = static_cast<int>(phones.size());
            p.info.name = short_name(agent_);
            p.info.address = address_;
            phones.push_back(std::move(p));
            phone_ = phones.back().info.phone;
            if (g_server->hooks.joined != nullptr) g_server->hooks.joined(phones.back().info);
        }
        Phone& p = phones[static_cast<std::size_t>(phone_)];
        // The newest page wins: the one it replaces (the same phone's other tab, or a connection
        // not yet seen to drop) is told so and does not come back by itself.
        if (const auto old = p.session.lock(); old && old.get() != this) old->replaced();
        p.session = weak_from_this();
        if (p.lost) {
            p.lost = false;
            if (g_server->hooks.lost != nullptr) g_server->hooks.lost(phone_, false);
        }
        send(Json{{"t", "welcome"}, {"token", p.token}, {"phone", phone_}}.dump());
        quick_pings_ = kQuickPings;
        ping();
        send_state();
        return true;
    }

    bool pong(const Json& message, std::int64_t arrival_us) {
        const auto id = message.find("id");
        if (id == message.end() || !id->is_number_integer()) return false;
        PingSample sample;
        if (!stamp_field(message, "p2", sample.p2_us) || !stamp_field(message, "p3", sample.p3_us)) return false;
        if (id->get<std::int64_t>() != ping_id_ || ping_sent_us_ < 0) return true;  // late: ignored
        sample.s1_us = ping_sent_us_;
        sample.s4_us = arrival_us;
        ping_sent_us_ = -1;
        Phone& p = g_server->phones[static_cast<std::size_t>(phone_)];
        clock_add(p.clock, sample);
        set_bound(phone_, clock_delay_bound_us(p.clock));
        return true;
    }

    bool button(const Json& message, bool down, std::int64_t arrival_us) {
        ButtonChange change;
        if (!stamp_field(message, "p", change.page_us)) return false;
        Phone& p = g_server->phones[static_cast<std::size_t>(phone_)];
        if (p.down == down) return true;
        p.down = down;
        change.phone = phone_;
        change.down = down;
        change.stamp = convert_stamp(p.clock, change.page_us, arrival_us);
        change.offset_us = clock_offset_us(p.clock);
        change.round_trip_us = clock_best_round_trip_us(p.clock);
        change.arrival_us = arrival_us;
        if (g_server->hooks.button != nullptr) g_server->hooks.button(change);
        send_state();
        return true;
    }

    void ping() {
        ping_sent_us_ = now_us();
        ++ping_id_;
        send(Json{{"t", "ping"}, {"id", ping_id_}}.dump());
    }

    // A phone is lost kSilentLimitUs after it was last heard, to the timer's precision.
    void heard(std::int64_t at_us) {
        last_heard_us_ = at_us;
        silence_.expires_after(std::chrono::microseconds(kSilentLimitUs));
        silence_.async_wait([self = shared_from_this()](beast::error_code error) {
            if (!error && !self->closed_) self->mark_lost();
        });
    }

    // The session's pace: pings, the page's state, and the end of a connection long silent.
    void tick() {
        const auto interval = quick_pings_ > 0 ? kQuickPingInterval : kPingInterval;
        timer_.expires_after(interval);
        timer_.async_wait([self = shared_from_this()](beast::error_code error) {
            if (error || self->closed_) return;
            if (self->quick_pings_ > 0) --self->quick_pings_;
            const std::int64_t silent_us = now_us() - self->last_heard_us_;
            if (silent_us >= kCloseAfterSilentUs) {
                self->close();
                return self->gone();
            }
            if (self->phone_ >= 0) {
                self->ping();
                self->send_state();
            }
            self->tick();
        });
    }

    // Silent or gone: the button lets go and the phone shows lost.
    void mark_lost() {
        if (phone_ < 0) return;
        Phone& p = g_server->phones[static_cast<std::size_t>(phone_)];
        if (p.session.lock().get() != this && !p.session.expired()) return;  // replaced by a new connection
        if (p.down) {
            p.down = false;
            ButtonChange change;
            change.phone = phone_;
            change.stamp.t_us = now_us();
            change.arrival_us = change.stamp.t_us;
            if (g_server->hooks.button != nullptr) g_server->hooks.button(change);
        }
        if (!p.lost) {
            p.lost = true;
            set_bound(phone_, -1);
            if (g_server->hooks.lost != nullptr) g_server->hooks.lost(phone_, true);
        }
    }

    void gone() {
        if (gone_) return;
        gone_ = true;
        timer_.cancel();
        silence_.cancel();
        mark_lost();
    }

    void send(std::string text) {
        if (closed_) return;
        if (queue_.size() >= kMaxQueuedWrites) return close();  // a page that reads nothing
        queue_.push_back(std::move(text));
        if (queue_.size() == 1) write_next();
    }

    void write_next() {
        ws_.text(true);
        ws_.async_write(asio::buffer(queue_.front()),
                        [self = shared_from_this()](beast::error_code error, std::size_t) {
                            if (error) return self->close();
                            self->queue_.pop_front();
                            if (!self->queue_.empty()) self->write_next();
                        });
    }

    ConnectionCount counted_;
    http::request<http::empty_body> request_;  // the upgrade, kept until it is answered
    websocket::stream<beast::tcp_stream> ws_;
    asio::steady_timer timer_;
    asio::steady_timer silence_;
    beast::flat_buffer buffer_;
    std::deque<std::string> queue_;
    std::string address_;
    std::string agent_;
    int phone_ = -1;
    bool closed_ = false;
    bool gone_ = false;
    std::int64_t last_heard_us_ = 0;
    std::int64_t second_start_us_ = 0;
    int messages_this_second_ = 0;
    std::int64_t ping_id_ = 0;
    std::int64_t ping_sent_us_ = -1;
    int quick_pings_ = 0;
    std::optional<PageState> sent_state_;
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    explicit HttpSession(tcp::socket&& socket) : stream_(std::move(socket)) {}

    void read() {
        parser_.emplace();
        parser_->header_limit(kHeaderLimit);
        parser_->body_limit(0);
        stream_.expires_after(kHttpTimeout);
        http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error == http::error::header_limit) return self->refuse(http::status::request_header_fields_too_large);
            if (error) return self->shut();
            self->answer(self->parser_->release());
        });
    }

private:
    void answer(http::request<http::empty_body> request) {
        const std::string_view target(request.target().data(), request.target().size());
        const std::size_t question = target.find('?');
        const std::string_view path = target.substr(0, question);
        const std::string_view query = question == std::string_view::npos ? "" : target.substr(question + 1);
        if (!same_secret(query_value(query, "j"), g_server->code)) return refuse(http::status::forbidden);
        if (request.method() != http::verb::get) return refuse(http::status::method_not_allowed);
        if (path == "/ws" && websocket::is_upgrade(request)) {
            beast::error_code error;
            const tcp::endpoint peer = stream_.socket().remote_endpoint(error);
            const std::string address = error ? "" : peer.address().to_string();
            const std::string agent(request[http::field::user_agent]);
            stream_.expires_never();
            std::make_shared<WsSession>(stream_.release_socket(), address, agent)->accept(std::move(request));
            return;
        }
        if (path == "/") return reply(request, kPageHtml, "text/html; charset=utf-8");
        if (path == "/icon.svg") return reply(request, kIconSvg, "image/svg+xml");
        refuse(http::status::not_found);
    }

    void reply(const http::request<http::empty_body>& request, std::string_view body, const char* type) {
        auto response = std::make_shared<http::response<http::string_body>>(http::status::ok, request.version());
        response->set(http::field::content_type, type);
        response->set(http::field::cache_control, "no-store");
        // Nothing of the page comes from anywhere else, and no other site may frame it.
        response->set("Content-Security-Policy",
                      "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
                      "img-src 'self'; connect-src 'self'; frame-ancestors 'none'");
        response->set("Referrer-Policy", "no-referrer");
        response->body() = std::string(body);
        response->keep_alive(request.keep_alive());
        response->prepare_payload();
        const bool keep = response->keep_alive();
        http::async_write(stream_, *response,
                          [self = shared_from_this(), response, keep](beast::error_code error, std::size_t) {
                              if (error || !keep) return self->shut();
                              self->read();
                          });
    }

    // An answer with no body, and the connection ends.
    void refuse(http::status status) {
        auto response = std::make_shared<http::response<http::empty_body>>(status, 11);
        response->keep_alive(false);
        response->prepare_payload();
        http::async_write(stream_, *response,
                          [self = shared_from_this(), response](beast::error_code, std::size_t) { self->shut(); });
    }

    void shut() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.close();
    }

    ConnectionCount counted_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_{kHeaderLimit};
    std::optional<http::request_parser<http::empty_body>> parser_;
};

void accept_next() {
    g_server->acceptor->async_accept([](beast::error_code error, tcp::socket socket) {
        if (error == asio::error::operation_aborted || !g_server->acceptor->is_open()) return;
        if (!error) {
            // Over the limit a connection is closed at once: a flood costs an accept and a close.
            if (g_server->connections.load() >= kMaxConnections) {
                beast::error_code ignored;
                socket.close(ignored);
            } else {
                std::make_shared<HttpSession>(std::move(socket))->read();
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
    asio::post(server->io, [] {
        for (const Phone& p : g_server->phones)
            if (const auto session = p.session.lock()) session->send_state();
    });
}

std::vector<std::int64_t> server_delay_bounds() {
    std::vector<std::int64_t> out;
    if (g_server == nullptr) return out;
    std::lock_guard lock(g_server->bounds_mutex);
    for (const std::int64_t b : g_server->bounds)
        if (b >= 0) out.push_back(b);
    return out;
}

}  // namespace phones
