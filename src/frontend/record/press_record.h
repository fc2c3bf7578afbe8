// The press record's file: a JSON Lines file of the show (for the real program: devices, every
// press and release with its time stamp; for every frontend: the quiz's contestants, the buzz
// order, questions, verdicts, scores, buzzer owners, a resumed run's state, the end), written line
// by line and flushed, so a crash or Ctrl+C loses nothing already written. --record FILE appends
// to FILE; the real program otherwise writes one file per run in $XDG_STATE_HOME/quizbell/records/
// (or ~/.local/state/quizbell/records/), named by the start time; --no-record writes none. Any
// thread may write a line.
//
// A record is a regular file, opened without waiting (anything else is refused at open). Every
// write is checked, and only whole lines are left in the file: a line the file could not take
// whole is cut off again. The first failure (a full disk) is said once on stderr and kept for
// the host view (stopped_note); the show goes on, each later line tried whole again, and the
// program ends with kStoppedStatus.
#pragma once

#include <string>

#include "cli/command_line.h"

namespace record {

enum class Open { Opened, Off, Failed };

// What both frontends' messages about the record begin with, before ": ".
inline constexpr const char* kMessagePrefix = "quizbell";

// The exit status of a show that ran to its end while its record stopped being written.
inline constexpr int kStoppedStatus = 3;

// Opens the record the options ask for: --record FILE, else (when default_place) a new file in
// default_dir(), else none (Off); --no-record: none. Writes the opening line first when one is
// set. Failed: message says why, for stderr.
Open open_file(const cli::Options& options, bool default_place, std::string& message);
// Closes the record (a failed close counts as a failed write).
void close_file();
bool is_open();
// Where the record goes ("" when none).
std::string file_path();

// "the press record stopped at 21:04:33: No space left on device" once a line could not be
// written whole this run, else "". Lines written later do not clear it: lines were lost.
std::string stopped_note();
bool stopped();
// The status the program ends with: status, or kStoppedStatus for 0 when the record stopped.
int exit_status_after(int status);

// Appends one line (a JSON object without a line end), whole or not at all, and hands it to the
// system. Nothing without a record.
void write_line(const std::string& json);

// The line every record of this run starts with (the quiz's contestants): written at once when
// the record is open, else first thing when it opens. "" sets none.
void set_opening_line(const std::string& json);

// The default folder of the records, from the environment (empty when neither XDG_STATE_HOME
// nor HOME gives one).
std::string default_dir();

// The file name of a record started at calendar time seconds (local time), e.g.
// "2026-01-05_10-00-00.jsonl"; attempt > 1 adds "-2", "-3" for runs started in the same second.
std::string file_name(long long seconds, int attempt);

}  // namespace record
