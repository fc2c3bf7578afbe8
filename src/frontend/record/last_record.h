// --resume last: the newest press record of this quiz folder in the default folder of records.
//
// Each record the real program writes there holds one run and starts with its quiz line, which
// names the quiz folder and when the show started (show_lines.h). A record is of this quiz folder
// when that line names the same absolute path; records of versions that named no folder never
// are. The newest is the one whose show started last (a record's time of change says when it
// was last written, not when its show began).
#pragma once

#include <string>

namespace record {

struct LastRecord {
    std::string path;     // the newest record of the folder, "" when none
    std::string message;  // when none: why, for stderr after "quizbell: cannot resume: "
};

// The newest record in dir whose quiz line names folder.
LastRecord find_last_record(const std::string& dir, const std::string& folder);

}  // namespace record
