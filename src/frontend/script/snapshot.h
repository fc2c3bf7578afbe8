// Snapshots of the virtual display: NAME.png (the active area at the mode's own resolution) and
// NAME.txt (the text cells as UTF-8, one line per row).
#pragma once

#include <string>

namespace script {

// Writes both files; false when a file could not be written.
bool write_snapshot(const std::string& name);

}  // namespace script
