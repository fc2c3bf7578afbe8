#include "frontend/record/json_line.h"

#include <cstdio>

#include "pc/cp437.h"

namespace record {
namespace {

constexpr const char* kReplacement = "\\ufffd";

}  // namespace

std::string json_string(std::string_view text) {
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c >= 0x80) {
            std::size_t end = at;
            if (!pc::decode_utf8(text, end)) {
                out += kReplacement;
                ++at;
            } else {
                out.append(text.substr(at, end - at));
                at = end;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++at;
    }
    out += '"';
    return out;
}

JsonLine::JsonLine(const char* event, std::int64_t t_us) {
    string("event", event);
    number("t_us", t_us);
}

JsonLine JsonLine::object() { return JsonLine(); }

JsonLine& JsonLine::key(const char* name) {
    if (text_.size() > 1) text_ += ',';
    text_ += json_string(name);
    text_ += ':';
    return *this;
}

JsonLine& JsonLine::number(const char* name, std::int64_t value) {
    key(name);
    text_ += std::to_string(value);
    return *this;
}

JsonLine& JsonLine::decimal(const char* name, double value, int digits) {
    key(name);
    char formatted[64];
    std::snprintf(formatted, sizeof formatted, "%.*f", digits, value);
    text_ += formatted;
    return *this;
}

JsonLine& JsonLine::boolean(const char* name, bool value) {
    key(name);
    text_ += value ? "true" : "false";
    return *this;
}

JsonLine& JsonLine::string(const char* name, std::string_view value) {
    key(name);
    text_ += json_string(value);
    return *this;
}

JsonLine& JsonLine::null(const char* name) {
    key(name);
    text_ += "null";
    return *this;
}

JsonLine& JsonLine::number_or_null(const char* name, std::int64_t value, std::int64_t none) {
    return value == none ? null(name) : number(name, value);
}

JsonLine& JsonLine::numbers(const char* name, const std::vector<std::int64_t>& values) {
    key(name);
    text_ += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i != 0) text_ += ',';
        text_ += std::to_string(values[i]);
    }
    text_ += ']';
    return *this;
}

JsonLine& JsonLine::objects(const char* name, const std::vector<JsonLine>& values) {
    key(name);
    text_ += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i != 0) text_ += ',';
        text_ += values[i].text();
    }
    text_ += ']';
    return *this;
}

std::string JsonLine::text() const { return text_ + "}"; }

}  // namespace record
