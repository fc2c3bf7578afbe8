#include "frontend/record/record_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "frontend/record/last_record.h"
#include "frontend/record/show_lines.h"
#include "pc/game_port.h"

namespace record {
namespace {

using nlohmann::json;

// A record line is well under a kilobyte; anything this long is not one, and is not kept whole.
constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;
constexpr std::size_t kChunkBytes = std::size_t{64} * 1024;
constexpr std::size_t kMaxNotes = 10;
constexpr int kContestants = 4;

// An integer between low and high.
bool integer_value(const json& value, std::int64_t low, std::int64_t high, std::int64_t& out) {
    if (!value.is_number_integer()) return false;
    if (value.is_number_unsigned()) {
        const auto wide = value.get<std::uint64_t>();
        if (wide > static_cast<std::uint64_t>(high < 0 ? 0 : high)) return false;
        out = static_cast<std::int64_t>(wide);
    } else {
        out = value.get<std::int64_t>();
    }
    return out >= low && out <= high;
}

// An integer field between low and high.
bool integer(const json& object, const char* key, std::int64_t low, std::int64_t high, std::int64_t& out) {
    const auto it = object.find(key);
    return it != object.end() && integer_value(*it, low, high, out);
}

// A field of four integers between low and high.
template <typename T>
bool four(const json& object, const char* key, std::int64_t low, std::int64_t high, std::array<T, 4>& out) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array() || it->size() != out.size()) return false;
    std::array<T, 4> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::int64_t value = 0;
        if (!integer_value((*it)[i], low, high, value)) return false;
        values[i] = static_cast<T>(value);
    }
    out = values;
    return true;
}

// What one line does to the state being rebuilt.
class Rebuild {
public:
    explicit Rebuild(show::ResumeState& state) : state_(state) {}

    // Applies a parsed line; false when it is not a valid record line.
    bool apply(const json& line) {
        if (!line.is_object()) return false;
        const auto event = line.find("event");
        if (event == line.end() || !event->is_string()) return false;
        // A stamp, where a line has one, is on the clock's range (never negative, never beyond
        // what the game port carries).
        const auto stamp = line.find("t_us");
        std::int64_t t_us = 0;
        if (stamp != line.end() && !integer_value(*stamp, 0, pc::kMaxStampUs, t_us)) return false;
        const std::string& name = event->get_ref<const std::string&>();
        if (name == "quiz") return quiz(line);
        if (name == "resumed") return resumed(line);
        if (name == "question") return question(line);
        if (name == "buzz") return buzz(line);
        if (name == "score") return score(line);
        if (name == "owner") return owner(line);
        return true;  // the record's other lines say nothing a new run needs
    }

    bool has_quiz() const { return has_quiz_; }

private:
    bool quiz(const json& line) {
        const auto list = line.find("contestants");
        if (list == line.end() || !list->is_array() || list->size() > kContestants) return false;
        std::array<show::SetupContestant, 4> contestants{};
        for (const json& c : *list) {
            std::int64_t number = 0;
            if (!c.is_object() || !integer(c, "contestant", 1, kContestants, number)) return false;
            const auto name = c.find("name");
            show::SetupContestant& entry = contestants[static_cast<std::size_t>(number - 1)];
            if (name == c.end() || !name->is_string() || entry.plays) return false;
            entry = {name->get<std::string>(), true};
        }
        // A new run: it starts from nothing.
        const std::string path = state_.record_path;
        state_ = show::ResumeState{};
        state_.record_path = path;
        state_.contestants = contestants;
        has_quiz_ = true;
        return true;
    }

    bool resumed(const json& line) {
        std::int64_t questions = 0;
        show::ResumeState next = state_;
        if (!integer(line, "question", 0, show::kMaxQuestions, questions) ||
            !four(line, "owners", 0, kContestants, next.owners) || !owners_possible(next.owners) ||
            !four(line, "scores", std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                  next.scores) ||
            !four(line, "first_buzzes", 0, std::numeric_limits<std::uint16_t>::max(), next.first_buzzes))
            return false;
        next.questions = static_cast<int>(questions);
        state_ = std::move(next);
        return true;
    }

    // Registration gives each playing contestant one button: no run has one own two, or a
    // contestant who does not play own any.
    bool owners_possible(const std::array<std::int16_t, 4>& owners) const {
        std::array<bool, 4> seen{};
        for (const std::int16_t owner : owners) {
            if (owner == 0) continue;
            const auto at = static_cast<std::size_t>(owner - 1);
            if (seen[at] || !state_.contestants[at].plays) return false;
            seen[at] = true;
        }
        return true;
    }

    bool question(const json& line) {
        std::int64_t number = 0;
        if (!integer(line, "number", 1, show::kMaxQuestions, number)) return false;
        state_.questions = static_cast<int>(number);
        return true;
    }

    // The arbitration adds one to a button's count when a press alone finds the order empty: the
    // entry at position 1 that is not part of a tie.
    bool buzz(const json& line) {
        std::int64_t button = 0, position = 0;
        if (!integer(line, "line", 1, kContestants, button) || !integer(line, "position", 1, kContestants, position))
            return false;
        const auto tie = line.find("tie");
        if (tie != line.end() && !tie->is_boolean()) return false;
        const bool tied = tie != line.end() && tie->get<bool>();
        if (position == 1 && !tied) {
            std::uint16_t& count = state_.first_buzzes[static_cast<std::size_t>(button - 1)];
            count = static_cast<std::uint16_t>(count + 1u);  // wraps as the game's counter does
        }
        return true;
    }

    bool score(const json& line) {
        std::int64_t contestant = 0, value = 0;
        if (!integer(line, "contestant", 1, kContestants, contestant) ||
            !integer(line, "score", std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                     value))
            return false;
        state_.scores[static_cast<std::size_t>(contestant - 1)] = static_cast<std::int32_t>(value);
        return true;
    }

    // A contestant owns one button: a new owner line moves them.
    bool owner(const json& line) {
        std::int64_t button = 0, contestant = 0;
        if (!integer(line, "line", 1, kContestants, button) ||
            !integer(line, "contestant", 1, kContestants, contestant))
            return false;
        for (std::int16_t& owner : state_.owners)
            if (owner == contestant) owner = 0;
        state_.owners[static_cast<std::size_t>(button - 1)] = static_cast<std::int16_t>(contestant);
        return true;
    }

    show::ResumeState& state_;
    bool has_quiz_ = false;
};

// Splits the file into lines as it reads it; a line longer than kMaxLineBytes is reported as one
// too long, without its bytes.
class LineSplitter {
public:
    explicit LineSplitter(int fd) : fd_(fd) {}
    // The next line (without its end); false at the end of the file. too_long: it was cut off.
    bool next(std::string& line, bool& too_long, bool& ended) {
        line.clear();
        too_long = false;
        ended = false;
        for (;;) {
            if (at_ == buffer_.size()) {
                if (!fill()) return !line.empty() || too_long;
            }
            const auto begin = buffer_.begin() + static_cast<std::ptrdiff_t>(at_);
            const auto end = std::find(begin, buffer_.end(), '\n');
            const auto count = static_cast<std::size_t>(end - begin);
            if (!too_long) {
                if (line.size() + count > kMaxLineBytes) {
                    too_long = true;
                    line.clear();
                } else {
                    line.append(begin, end);
                }
            }
            at_ += count;
            if (end != buffer_.end()) {
                ++at_;
                ended = true;
                return true;
            }
        }
    }
    int error() const { return error_; }

private:
    bool fill() {
        buffer_.resize(kChunkBytes);
        ssize_t n = 0;
        do n = ::read(fd_, buffer_.data(), buffer_.size());
        while (n < 0 && errno == EINTR);
        if (n < 0) error_ = errno;
        buffer_.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        at_ = 0;
        return n > 0;
    }
    int fd_;
    std::vector<char> buffer_;
    std::size_t at_ = 0;
    int error_ = 0;
};

// Opens the record for reading: the descriptor, or -1 with error saying why. Non-blocking: a FIFO
// or device named by mistake must not hold the start up; only a regular file is read.
int open_record(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read the record " + path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "the record " + path + " is not a regular file";
        return -1;
    }
    return fd;
}

// What a pass over the record's lines found.
struct Scan {
    int last_good = 0;         // the last line that went into the state, 0 for none
    std::vector<int> damaged;  // the lines that were skipped, by number
    int read_error = 0;        // errno of a failed read, 0 when the whole file was read
};

// Applies every line of the file to rebuild; blank lines are passed over.
Scan scan_lines(int fd, Rebuild& rebuild) {
    Scan scan;
    LineSplitter lines(fd);
    std::string text;
    bool too_long = false, ended = false;
    int number = 0;
    while (lines.next(text, too_long, ended)) {
        ++number;
        if (!too_long && text.find_first_not_of(" \t\r") == std::string::npos) continue;
        const json line = too_long ? json(json::value_t::discarded) : json::parse(text, nullptr, false);
        if (line.is_discarded() || !rebuild.apply(line)) {
            scan.damaged.push_back(number);
            continue;
        }
        scan.last_good = number;
    }
    scan.read_error = lines.error();
    return scan;
}

// The notes on the damaged lines: one for each before the last good line (at most kMaxNotes, then
// a count of the rest), and one for those at the end, which says where the state stands.
std::vector<std::string> damage_notes(const std::string& path, const Scan& scan) {
    std::vector<std::string> notes;
    if (scan.last_good == 0) return notes;  // not a record at all: its error says so, once
    for (const int n : scan.damaged) {
        if (notes.size() == kMaxNotes) {
            notes.push_back("and " + std::to_string(scan.damaged.size() - kMaxNotes) + " more damaged lines");
            break;
        }
        notes.push_back(n > scan.last_good
                            ? "the record " + path + " ends in a damaged line (line " + std::to_string(n) +
                                  "): going on from line " + std::to_string(scan.last_good) + ", the last whole one"
                            : "line " + std::to_string(n) + " of the record " + path + " is damaged: skipped");
        if (n > scan.last_good) break;  // the lines after it are damaged too: one note says it
    }
    return notes;
}

// Why a record without a "quiz" line cannot be resumed from.
std::string no_quiz_error(const std::string& path, const Scan& scan) {
    if (scan.last_good == 0 && !scan.damaged.empty()) return "the file " + path + " is not a press record";
    return "the record " + path +
           " does not name its quiz's contestants (it is not a press record, or one written before records "
           "could be resumed)";
}

}  // namespace

ReadResult read_record(const std::string& path) {
    ReadResult result;
    const int fd = open_record(path, result.error);
    if (fd < 0) return result;
    result.state.record_path = path;
    Rebuild rebuild(result.state);
    const Scan scan = scan_lines(fd, rebuild);
    ::close(fd);
    if (scan.read_error != 0) {
        result.error = "cannot read the record " + path + ": " + std::strerror(scan.read_error);
        return result;
    }
    result.notes = damage_notes(path, scan);
    if (!rebuild.has_quiz()) {
        result.error = no_quiz_error(path, scan);
        return result;
    }
    result.state.record_line = scan.last_good;
    result.ok = true;
    return result;
}

bool load_resume(const cli::Options& options) {
    show::clear_resume_state();
    std::string path = options.resume_path;
    if (options.resume_last) {
        const LastRecord last = find_last_record(default_dir(), quiz_place_now().folder);
        if (last.path.empty()) {
            std::fprintf(stderr, "%s: cannot resume: %s\n", kMessagePrefix, last.message.c_str());
            return false;
        }
        path = last.path;
    }
    if (path.empty()) return true;
    const ReadResult read = read_record(path);
    for (const std::string& note : read.notes) std::fprintf(stderr, "%s: %s\n", kMessagePrefix, note.c_str());
    if (!read.ok) {
        std::fprintf(stderr, "%s: cannot resume: %s\n", kMessagePrefix, read.error.c_str());
        return false;
    }
    // "resuming from" waits for the quiz to be read: show::resume_fits says it.
    show::set_resume_state(read.state);
    return true;
}

}  // namespace record
