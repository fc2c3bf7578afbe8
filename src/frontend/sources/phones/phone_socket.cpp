// A phone's WebSocket: the hello that joins (or takes a buzzer back with its token), the ping
// exchange that keeps the phone's clock, its presses, its page's state, and its silence.
// Before Asio: 1.74 uses std::exchange without including it.
#include <utility>

#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cmath>
#include <deque>
#include <nlohmann/json.hpp>
#include <span>
#include <string_view>

#include "frontend/sources/phones/join_code.h"
#include "frontend/sources/phones/server_state.h"

namespace sources::phones::detail {
namespace {

namespace websocket = beast::websocket;
using Json = nlohmann::json;

constexpr std::size_t kMessageLimit = 1024;
constexpr std::size_t kMaxQueuedWrites = 32;
constexpr auto kPingInterval = std::chrono::milliseconds(1000);
constexpr auto kQuickPingInterval = std::chrono::milliseconds(150);
constexpr int kQuickPings = 8;                            // just after a connect
constexpr std::int64_t kCloseAfterSilentUs = 10'000'000;  // a lost phone's connection is ended
constexpr int kTokenChars = 26;                           // 130 bits

// A word of the user agent and the name it gives, the first found winning.
struct AgentWord {
    std::string_view word;
    const char* name;
};
constexpr AgentWord kPlatforms[] = {{"iPhone", "iPhone"}, {"iPad", "iPad"}, {"Android", "Android"},
                                    {"Linux", "Linux"},   {"Mac", "Mac"},   {"Windows", "Windows"}};
constexpr AgentWord kBrowsers[] = {{"Firefox", "Firefox"}, {"FxiOS", "Firefox"}, {"Edg/", "Edge"},
                                   {"Chrome", "Chrome"},   {"CriOS", "Chrome"},  {"Safari", "Safari"}};

const char* first_found(std::string_view agent, std::span<const AgentWord> words, const char* none) {
    for (const AgentWord& w : words)
        if (agent.find(w.word) != std::string_view::npos) return w.name;
    return none;
}

// A short name for the phone from its browser's user agent: the platform and the browser.
std::string short_name(std::string_view agent) {
    const std::string platform = first_found(agent, kPlatforms, "phone");
    const std::string browser = first_found(agent, kBrowsers, "");
    return browser.empty() ? platform : platform + " " + browser;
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

}  // namespace

class PhoneSocket : public std::enable_shared_from_this<PhoneSocket> {
public:
    PhoneSocket(tcp::socket&& socket, std::string address, std::string agent)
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
        if (phone_ < 0 && phones.size() >= static_cast<std::size_t>(kMaxPhones)) {
            // Whoever has the code could otherwise join without end, each join a new device.
            send(Json{{"t", "status"}, {"text", "all buzzers are taken"}, {"live", false}, {"name", ""}}.dump());
            return true;
        }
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
        set_clock_view(phone_, p.clock);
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

void open_phone_socket(tcp::socket socket, std::string address, std::string agent,
                       http::request<http::empty_body> upgrade) {
    std::make_shared<PhoneSocket>(std::move(socket), std::move(address), std::move(agent))->accept(std::move(upgrade));
}

void send_page_states() {
    for (const Phone& p : g_server->phones)
        if (const auto socket = p.session.lock()) socket->send_state();
}

}  // namespace sources::phones::detail
