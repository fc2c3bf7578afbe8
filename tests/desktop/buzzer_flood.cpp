// The buzzer-flood test's driver: floods one FIFO buzzer of the real program with press and
// release reports as fast as its pipe takes them, and meanwhile presses another FIFO buzzer
// every quarter second; each of those presses must be in the press record within 10 ms of its
// stamp. Then it says so on stdout ("presses recorded ...") and floods on until it is killed, so
// that the program is ended in the middle of the flood.
//   buzzer_flood RECORD FLOOD_FIFO OTHER_FIFO SECONDS
// Exit status 1 (with the reason) when a press came late or never.
#include <fcntl.h>
#include <linux/input.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/button_report.h"

namespace {

constexpr std::int64_t kRecordedWithinUs = 10000;
constexpr std::int64_t kPressEveryUs = 250000;
constexpr std::int64_t kNeverUs = 2000000;  // a press not in the record by then never came

std::int64_t now_us() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

std::string field(const std::string& line, const char* key) {
    const std::string quoted = std::string("\"") + key + "\":";
    const std::size_t at = line.find(quoted);
    if (at == std::string::npos) return "";
    const std::size_t start = at + quoted.size();
    return line.substr(start, line.find_first_of(",}", start) - start);
}

// The record's lines as it grows.
class Follower {
public:
    explicit Follower(const char* path) : path_(path) {}
    // The next whole line, if one is there now.
    bool next(std::string& line) {
        std::size_t end = text_.find('\n', used_);
        if (end == std::string::npos) {
            read_more();
            end = text_.find('\n', used_);
            if (end == std::string::npos) return false;
        }
        line = text_.substr(used_, end - used_);
        used_ = end + 1;
        return true;
    }

private:
    void read_more() {
        text_.erase(0, used_);
        used_ = 0;
        std::ifstream in(path_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(offset_));
        const std::string more((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        offset_ += more.size();
        text_ += more;
    }
    std::string path_;
    std::string text_;
    std::size_t used_ = 0;
    std::size_t offset_ = 0;
};

int open_writer(const char* path) {
    const int fd = ::open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        std::perror(path);
        std::exit(2);
    }
    return fd;
}

void flood(int fd) {
    std::vector<input_event> events;
    for (;;) {
        events.clear();
        const std::int64_t t_us = now_us();
        // 64 reports, 3 KB: no more than PIPE_BUF, so each write goes in whole or not at all.
        for (int k = 0; k < 64; ++k)
            for (const input_event& e : qbtest::button_report(0, k % 2 == 0, t_us + k)) events.push_back(e);
        // A full pipe: the reader is behind, as a flood makes it. The pipe stays full while this
        // waits a little before it tries again, and the driver's own presses keep a core.
        if (::write(fd, events.data(), events.size() * sizeof(input_event)) < 0) ::usleep(100);
    }
}

// Follows the record until the other buzzer's change stamped stamp_us is in it (true), or it is
// given up on (false); slot is the other buzzer's, learnt from its device line.
bool await_change(Follower& record, const std::string& other_name, bool down, std::int64_t stamp_us,
                  std::string& slot) {
    const std::string wanted = down ? "\"press\"" : "\"release\"";
    std::string line;
    while (now_us() - stamp_us < kNeverUs) {
        if (!record.next(line)) {
            ::usleep(200);
            continue;
        }
        const std::string event = field(line, "event");
        if (event == "\"device\"" && field(line, "path").ends_with("/" + other_name + "\"")) slot = field(line, "slot");
        if (event == wanted && !slot.empty() && field(line, "slot") == slot &&
            field(line, "t_us") == std::to_string(stamp_us))
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: buzzer_flood RECORD FLOOD_FIFO OTHER_FIFO SECONDS\n");
        return 2;
    }
    const int flood_fd = open_writer(argv[2]);
    const int other_fd = open_writer(argv[3]);
    const std::string other_name = std::string(argv[3]).substr(std::string(argv[3]).rfind('/') + 1);
    const std::int64_t until_us = now_us() + std::atoll(argv[4]) * 1000000;
    std::thread(flood, flood_fd).detach();

    Follower record(argv[1]);
    std::string slot;  // the other buzzer's, from its device line
    int presses = 0;
    std::int64_t worst_us = 0;
    for (bool down = true; now_us() < until_us; down = !down) {
        const std::int64_t stamp_us = now_us();
        const auto events = qbtest::button_report(0, down, stamp_us);
        if (::write(other_fd, events.data(), sizeof events) != static_cast<ssize_t>(sizeof events)) {
            std::perror("buzzer_flood: write");
            return 2;
        }
        const bool seen = await_change(record, other_name, down, stamp_us, slot);
        const std::int64_t after_us = now_us() - stamp_us;
        if (!seen || after_us > kRecordedWithinUs) {
            std::printf("FAIL: the other buzzer's %s stamped %lld %s\n", down ? "press" : "release",
                        static_cast<long long>(stamp_us),
                        seen ? ("was recorded " + std::to_string(after_us) + " us after it").c_str()
                             : "never reached the record");
            return 1;
        }
        ++presses;
        worst_us = std::max(worst_us, after_us);
        ::usleep(static_cast<useconds_t>(kPressEveryUs));
    }
    std::printf("presses recorded: %d, the latest %lld us after its stamp\n", presses,
                static_cast<long long>(worst_us));
    std::fflush(stdout);
    for (;;) ::pause();
}
