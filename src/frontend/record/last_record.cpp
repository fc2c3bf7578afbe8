#include "frontend/record/last_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "frontend/record/json_line.h"

namespace record {
namespace {

using nlohmann::json;

// A quiz line is well under this; a first line longer than it names no quiz.
constexpr std::size_t kMaxFirstLineBytes = std::size_t{1} << 20;
constexpr std::size_t kChunkBytes = 4096;

// The first line of the regular file at path ("" when it cannot be read or is too long). Opened
// without waiting: a FIFO left in the folder must not hold the start up.
std::string first_line(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "";
    struct stat st {};
    std::string line;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        char chunk[kChunkBytes];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            const char* end = std::find(chunk, chunk + n, '\n');
            line.append(chunk, static_cast<std::size_t>(end - chunk));
            if (end != chunk + n) break;
            if (line.size() > kMaxFirstLineBytes) {
                line.clear();
                break;
            }
        }
    }
    ::close(fd);
    return line;
}

// When the show of the record at path started, if its quiz line names folder.
bool started_in(const std::string& path, const std::string& folder, std::int64_t& started_us) {
    const json line = json::parse(first_line(path), nullptr, false);
    if (!line.is_object()) return false;
    const auto event = line.find("event");
    const auto named = line.find("folder");
    const auto started = line.find("started_us");
    if (event == line.end() || *event != "quiz" || named == line.end() || !named->is_string() || *named != folder ||
        started == line.end() || !started->is_number_integer())
        return false;
    started_us = started->get<std::int64_t>();
    return true;
}

}  // namespace

LastRecord find_last_record(const std::string& dir, const std::string& folder) {
    LastRecord out;
    if (dir.empty()) {
        out.message = "no folder of press records to look in (neither XDG_STATE_HOME nor HOME is set)";
        return out;
    }
    // The folder as a record names it: its bytes through the record's own string escaping.
    const json written = json::parse(json_string(folder), nullptr, false);
    const std::string wanted = written.is_string() ? written.get<std::string>() : folder;
    std::error_code error;
    std::filesystem::directory_iterator entries(dir, error);
    std::int64_t newest_us = 0;
    std::string newest_name;
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::filesystem::path& path = entries->path();
        if (path.extension() != ".jsonl") continue;
        std::int64_t started_us = 0;
        if (!started_in(path.string(), wanted, started_us)) continue;
        // Shows started in the same microsecond: the later name, as the runs of one second are
        // named (the first, then -2, -3, ... -10).
        const std::string name = path.filename().string();
        const bool later_name =
            name.size() != newest_name.size() ? name.size() > newest_name.size() : name > newest_name;
        if (out.path.empty() || started_us > newest_us || (started_us == newest_us && later_name)) {
            out.path = path.string();
            newest_us = started_us;
            newest_name = name;
        }
    }
    if (error && error != std::errc::no_such_file_or_directory) {
        out.path.clear();  // a newer record may be among those not read
        out.message = "cannot read the folder of press records " + dir + ": " + error.message();
    } else if (out.path.empty())
        out.message = "no press record of the quiz folder " + folder + " in " + dir +
                      ": give the record's path (records of earlier versions name no folder)";
    return out;
}

}  // namespace record
