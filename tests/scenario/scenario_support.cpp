#include "scenario_support.h"

#include <algorithm>
#include <sstream>

namespace scenario {

namespace {
constexpr std::size_t kTextScreenBytes = 4000;
constexpr std::uint8_t kMediaAttribute = 0x1F;  // bright white on blue
constexpr const char* kBeginMarker = "snap begin";
}  // namespace

Game::Game(const std::string& ini) {
    dir_.write("QUIZBELL.INI", ini);
    char fill = 'a';
    for (const char* name : kMediaNames) {
        std::string cells;
        for (std::size_t i = 0; i < kTextScreenBytes / 2; ++i) {
            cells.push_back(fill);
            cells.push_back(static_cast<char>(kMediaAttribute));
        }
        dir_.write(name, cells);
        ++fill;
    }
}

qbtest::RunResult Game::run(const std::string& script) { return run(script, {}); }

qbtest::RunResult Game::run(const std::string& script, const std::vector<std::string>& options) {
    return qbtest::run_script(dir_, "0 snap begin\n" + script, options);
}

std::vector<std::string> Game::host_rows(const std::string& name) const { return snapshot_rows(name + ".host"); }

std::vector<std::string> Game::snapshot_rows(const std::string& name) const {
    std::istringstream text(dir_.read(name + ".txt"));
    std::vector<std::string> rows;
    std::string row;
    while (std::getline(text, row)) {
        if (!row.empty() && row.back() == '\r') row.pop_back();
        rows.push_back(row);
    }
    return rows;
}

std::vector<LogLine> parse_log(const std::string& log) {
    std::vector<LogLine> lines;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t blank = line.find(' ');
        if (blank == std::string::npos) continue;
        lines.push_back({std::stoll(line.substr(0, blank)), line.substr(blank + 1)});
    }
    return lines;
}

namespace {
// The LOG lines after the begin marker.
std::vector<LogLine> game_part(const std::string& log) {
    std::vector<LogLine> lines = parse_log(log);
    const auto begin =
        std::find_if(lines.begin(), lines.end(), [](const LogLine& l) { return l.what == kBeginMarker; });
    if (begin == lines.end()) return {};
    return {begin + 1, lines.end()};
}
}  // namespace

std::vector<std::string> events(const std::string& log, std::initializer_list<const char*> kinds) {
    std::vector<std::string> out;
    for (const LogLine& line : game_part(log)) {
        const std::string verb = line.what.substr(0, line.what.find(' '));
        for (const char* kind : kinds) {
            if (verb == kind) {
                out.push_back(line.what);
                break;
            }
        }
    }
    return out;
}

std::int64_t time_of(const std::string& log, const std::string& what) {
    for (const LogLine& line : game_part(log))
        if (line.what == what) return line.ms;
    return -1;
}

std::vector<std::int64_t> times_of(const std::string& log, const std::string& what) {
    std::vector<std::int64_t> times;
    for (const LogLine& line : game_part(log))
        if (line.what == what) times.push_back(line.ms);
    return times;
}

::testing::AssertionResult in_order(const std::vector<std::string>& events, const std::vector<std::string>& expected) {
    std::size_t at = 0;
    for (const std::string& want : expected) {
        const auto found = std::find(events.begin() + static_cast<std::ptrdiff_t>(at), events.end(), want);
        if (found == events.end()) {
            std::ostringstream why;
            why << "\"" << want << "\" not found in order; events:";
            for (const std::string& e : events) why << "\n  " << e;
            return ::testing::AssertionFailure() << why.str();
        }
        at = static_cast<std::size_t>(found - events.begin()) + 1;
    }
    return ::testing::AssertionSuccess();
}

int count(const std::vector<std::string>& events, const std::string& what) {
    return static_cast<int>(std::count(events.begin(), events.end(), what));
}

}  // namespace scenario
