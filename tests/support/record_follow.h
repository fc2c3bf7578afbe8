// What the tests and benchmarks that drive the real program read its press record and trace
// with: a file followed as it grows, a line at a time, the fields of a record line as written,
// and the trace's first picture frame after a moment. Header only: the kernel rig's helper, the
// desktop tests' drivers and the benchmarks each build it into their own executable.
#pragma once

#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace qbtest {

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

inline constexpr std::int64_t kFollowTimeoutUs = 20000000;

class Follower {
public:
    explicit Follower(std::string path) : path_(std::move(path)) {}
    // The next whole line, waiting up to timeout_us; false when none came.
    bool next(std::string& line, std::int64_t timeout_us = kFollowTimeoutUs) {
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
    bool next_event(const char* event, std::string& line, std::int64_t timeout_us = kFollowTimeoutUs) {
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

// The first picture frame presented after t_us, from the trace ("present ... mode M ... at_us T"
// with M a graphics mode); 0 when none is there yet.
inline std::int64_t picture_presented_after(Follower& trace, std::int64_t t_us) {
    for (const std::string& line : trace.all_lines()) {
        const std::size_t mode_at = line.find(" mode ");
        const std::size_t at_at = line.find(" at_us ");
        if (line.find(" present ") == std::string::npos || mode_at == std::string::npos || at_at == std::string::npos)
            continue;
        const long mode = std::strtol(line.c_str() + mode_at + 6, nullptr, 10);
        const long long at = std::strtoll(line.c_str() + at_at + 7, nullptr, 10);
        if (mode != 3 && mode != 0 && at > t_us) return at;
    }
    return 0;
}

}  // namespace qbtest
