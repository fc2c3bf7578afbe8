// One JSON object on one line, built field by field, for the press record (JSON Lines). Strings
// are escaped whatever they hold: device names come from outside the program, so quotes,
// backslashes and control characters are escaped, and bytes that are not well-formed UTF-8 become
// U+FFFD, so every line is valid JSON.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace record {

// text as a JSON string, quotes included.
std::string json_string(std::string_view text);

class JsonLine {
public:
    // Starts {"event":EVENT,"t_us":T_US.
    JsonLine(const char* event, std::int64_t t_us);
    // Starts an object with no fields, for an array of objects inside a line.
    static JsonLine object();
    JsonLine& number(const char* key, std::int64_t value);
    // value with digits decimals (a fixed point number).
    JsonLine& decimal(const char* key, double value, int digits);
    JsonLine& boolean(const char* key, bool value);
    JsonLine& string(const char* key, std::string_view value);
    JsonLine& null(const char* key);
    // value, or null when it equals none (the value that stands for "no such thing").
    JsonLine& number_or_null(const char* key, std::int64_t value, std::int64_t none);
    // An array of numbers.
    JsonLine& numbers(const char* key, const std::vector<std::int64_t>& values);
    // An array of objects.
    JsonLine& objects(const char* key, const std::vector<JsonLine>& values);
    // The line, with its closing brace, without a line end.
    std::string text() const;

private:
    JsonLine() = default;
    JsonLine& key(const char* name);
    std::string text_ = "{";
};

}  // namespace record
