// Scenario runs of the whole program on the scripted frontend: a game directory with a small
// QUIZBELL.INI and tiny text-screen media, and helpers to read the LOG.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/program_run.h"

namespace scenario {

// The media every game directory holds: 4000-byte text-screen images (.BIN), each filled with its
// own character, so a snapshot tells them apart. Names as QUIZBELL.INI writes them.
inline constexpr const char* kMediaNames[] = {"P1.BIN",       "P2.BIN",       "P3.BIN",      "P4.BIN",    "LOCKED.BIN",
                                              "UNLOCKED.BIN", "HANDSOFF.BIN", "CORRECT.BIN", "WRONG.BIN", "UNANSW.BIN",
                                              "ALLWRONG.BIN", "NOANSWER.BIN", "AD1.BIN",     "AD2.BIN",   "AD3.BIN",
                                              "WELCOME.BIN",  "CREDITS.BIN"};

// One LOG line: virtual milliseconds and the observation ("tone 1000", "open P1.BIN ok").
struct LogLine {
    std::int64_t ms = 0;
    std::string what;
};

class Game {
public:
    // Writes QUIZBELL.INI and the media into a fresh directory.
    explicit Game(const std::string& ini);

    // Runs the program on a script. "0 snap begin" goes first: the first input query comes right
    // after the configuration is loaded, so the marker separates loading from the game.
    qbtest::RunResult run(const std::string& script);
    // The same with options on the command line (before the script and the LOG).
    qbtest::RunResult run(const std::string& script, const std::vector<std::string>& options);

    const qbtest::TempDir& dir() const { return dir_; }
    // The rows of a snapshot's text, without line ends.
    std::vector<std::string> snapshot_rows(const std::string& name) const;
    // The rows of a snapshot's host view (NAME.host.txt), without line ends.
    std::vector<std::string> host_rows(const std::string& name) const;

private:
    qbtest::TempDir dir_;
};

std::vector<LogLine> parse_log(const std::string& log);

// The observations after "snap begin" whose first word is one of kinds, without their times.
std::vector<std::string> events(const std::string& log, std::initializer_list<const char*> kinds);

// The time of the first observation after "snap begin" equal to what, or -1.
std::int64_t time_of(const std::string& log, const std::string& what);

// The times of every observation after "snap begin" equal to what.
std::vector<std::int64_t> times_of(const std::string& log, const std::string& what);

// Whether expected occurs in events in this order (other events may come between).
::testing::AssertionResult in_order(const std::vector<std::string>& events, const std::vector<std::string>& expected);

// How many times what occurs in events.
int count(const std::vector<std::string>& events, const std::string& what);

}  // namespace scenario
