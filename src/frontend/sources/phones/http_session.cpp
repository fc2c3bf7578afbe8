// The phones' server's HTTP side: every request must carry the join code; the page, its icon and
// the phones' WebSocket are all there is to ask for.
// Before Asio: 1.74 uses std::exchange without including it.
#include <utility>

#include <boost/beast/websocket.hpp>
#include <string_view>

#include "frontend/sources/phones/join_code.h"
#include "frontend/sources/phones/server_state.h"

namespace sources::phones {
extern const std::string_view kPageHtml;  // page_text.cpp, made from page.html
}  // namespace sources::phones

namespace sources::phones::detail {
namespace {

namespace websocket = beast::websocket;

constexpr std::uint32_t kHeaderLimit = 8 * 1024;
constexpr auto kHttpTimeout = std::chrono::seconds(5);

constexpr std::string_view kIconSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 64\"><circle cx=\"32\" cy=\"32\" r=\"28\" "
    "fill=\"#c01818\"/><circle cx=\"32\" cy=\"32\" r=\"18\" fill=\"#f04040\"/></svg>";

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
            open_phone_socket(stream_.release_socket(), address, agent, std::move(request));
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

}  // namespace

void serve_http(tcp::socket socket) { std::make_shared<HttpSession>(std::move(socket))->read(); }

}  // namespace sources::phones::detail
