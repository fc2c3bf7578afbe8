// What the kernel rig's helper reads the program's press record and trace with: a file followed
// as it grows, a line at a time, and the fields of a record line as written.
#pragma once

#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace rig {

inline std::int64_t now_us() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

inline void sleep_us(std::int64_t us) {
    if (us > 0) ::usleep(static_cast<useconds_t>(us));
}

// The value of "key" in a record line, as written ("" when absent).
inline std::string field(const std::string& line, const char* key) {
    const std::string quoted = std::string("\"") + key + "\":";
    const std::size_t at = line.find(quoted);
    if (at == std::string::npos) return "";
    const std::size_t start = at + quoted.size();
    const std::size_t end = line.find_first_of(",}", start);
    return line.substr(start, end - start);
}

inline std::int64_t number(const std::string& line, const char* key) {
    return std::strtoll(field(line, key).c_str(), nullptr, 10);
}

inline bool is_event(const std::string& line, const char* event) {
    return field(line, "event") == std::string("\"") + event + "\"";
}

class Follower {
public:
    explicit Follower(std::string path) : path_(std::move(path)) {}
    // The next whole line, waiting up to timeout_us; false when none came.
    bool next(std::string& line, std::int64_t timeout_us = 20000000) {
        const std::int64_t until = now_us() + timeout_us;
        for (;;) {
            const std::size_t end = text_.find('\n', used_);
            if (end != std::string::npos) {
                line = text_.substr(used_, end - used_);
                used_ = end + 1;
                return true;
            }
            if (now_us() > until) return false;
            read_more();
            sleep_us(300);
        }
    }
    // The next line of this event, skipping others.
    bool next_event(const char* event, std::string& line, std::int64_t timeout_us = 20000000) {
        const std::int64_t until = now_us() + timeout_us;
        while (next(line, until - now_us()))
            if (is_event(line, event)) return true;
        return false;
    }
    // Every whole line there is now, from the start of the file.
    std::vector<std::string> all_lines() {
        read_more();
        std::vector<std::string> lines;
        std::size_t at = 0;
        for (std::size_t end; (end = text_.find('\n', at)) != std::string::npos; at = end + 1)
            lines.push_back(text_.substr(at, end - at));
        return lines;
    }

private:
    void read_more() {
        std::ifstream in(path_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(text_.size()));
        text_.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string path_;
    std::string text_;
    std::size_t used_ = 0;
};

}  // namespace rig

namespace rig {

// The slot the record's device line gives the device at `path`; -1 when it has none (yet).
inline int slot_of(Follower& record, const std::string& path) {
    int slot = -1;
    for (const std::string& line : record.all_lines())
        if (is_event(line, "device") && field(line, "path") == "\"" + path + "\"")
            slot = static_cast<int>(number(line, "slot"));
    return slot;
}

// Waits up to timeout_us for a line for which `wanted` holds, scanning the whole record.
template <typename Wanted>
bool await_line(Follower& record, Wanted wanted, std::string& found, std::int64_t timeout_us = 20000000) {
    const std::int64_t until = now_us() + timeout_us;
    do {
        for (const std::string& line : record.all_lines())
            if (wanted(line)) {
                found = line;
                return true;
            }
        sleep_us(2000);
    } while (now_us() < until);
    return false;
}

}  // namespace rig
