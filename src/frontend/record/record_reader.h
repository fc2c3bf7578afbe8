// Reads a press record (show_lines.h) back into the state a new run goes on from (--resume).
//
// A record may hold several runs (--record FILE appends): the last "quiz" line starts the run
// that counts, with every contestant's score at 0, no buzzer owners and no first buzzes. From
// there a "resumed" line sets the whole state; "question" lines the questions opened; "score"
// lines each contestant's score; "owner" lines the buzzer owners; "buzz" lines opening the order
// on their own (position 1, no tie) add to the first-buzz count of their button, as the
// arbitration counts them (registration and the hands-off waits included). Other events are
// not needed and only checked to be JSON objects.
//
// A line that is not a whole, valid record line (cut short by a crash, damaged on disk) is
// skipped and said in the notes; the state stands at the last good line before the end.
#pragma once

#include <string>
#include <vector>

#include "cli/command_line.h"
#include "frontend/record/press_record.h"
#include "show/resume_state.h"

namespace record {

struct ReadResult {
    bool ok = false;
    show::ResumeState state;         // when ok
    std::vector<std::string> notes;  // damaged lines skipped, for stderr (also when ok)
    std::string error;               // when not ok: why nothing can be resumed
};

// Reads the record at path. The file must be a regular file.
ReadResult read_record(const std::string& path);

// Reads the record --resume names, if any, and sets show::set_resume_state. Notes go to stderr,
// each line after "quizbell: "; false (after saying why on stderr) when it cannot be resumed from.
// The summary waits for the quiz (show::resume_fits).
bool load_resume(const cli::Options& options);

}  // namespace record
