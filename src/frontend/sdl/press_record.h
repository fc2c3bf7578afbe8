// The press record: a JSON Lines file of the show (devices, every press and release with its time
// stamp, the buzz order, questions, verdicts, scores, buzzer owners, the end), written line by
// line and flushed, so a crash or Ctrl+C loses nothing already written. By default one file per
// run in $XDG_STATE_HOME/quizbell/records/ (or ~/.local/state/quizbell/records/), named by the
// start time; --record FILE appends to FILE instead, --no-record writes none. Any thread may
// write a line.
#pragma once

#include <string>

#include "pc/command_line.h"

namespace sdl {

enum class RecordOpen { Opened, Off, Failed };

// Opens the record the options ask for (--record, --no-record). Failed: message says why, for
// stderr.
RecordOpen record_open(const pc::Options& options, std::string& message);
void record_close();
bool record_is_open();
// Where the record goes ("" when none).
std::string record_path();

// Appends one line (a JSON object without a line end) and flushes it. Nothing without a record.
void record_line(const std::string& json);

// The default folder of the records, from the environment (empty when neither XDG_STATE_HOME
// nor HOME gives one).
std::string default_record_dir();

// The file name of a record started at calendar time seconds (local time), e.g.
// "2026-01-05_10-00-00.jsonl"; attempt > 1 adds "-2", "-3" for runs started in the same second.
std::string record_file_name(long long seconds, int attempt);

}  // namespace sdl
