#include "frontend/record/json_line.h"

#include <cstdio>

namespace record {
namespace {

constexpr const char* kReplacement = "\\ufffd";

// The length of the well-formed UTF-8 sequence at text[at], or 0 when there is none there.
std::size_t utf8_length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;        // no overlong forms
        if (lead == 0xED) high = 0x9F;       // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;       // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    return length;
}

}  // namespace

std::string json_string(std::string_view text) {
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c >= 0x80) {
            const std::size_t length = utf8_length(text, at);
            if (length == 0) {
                out += kReplacement;
                ++at;
            } else {
                out.append(text.substr(at, length));
                at += length;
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
