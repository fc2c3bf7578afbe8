// Snapshots of the virtual display: NAME.png (the active area at the mode's own resolution) and
// NAME.txt (the text cells as UTF-8, one line per row); and of the host view: NAME.host.txt (its
// 30 rows as UTF-8, one line per row).
#pragma once

#include <string>

namespace script {

// Writes the three files. False when a file could not be written, with error naming each such file
// and why ("NAME.png: reason"); error is cleared otherwise.
bool write_snapshot(const std::string& name, std::string& error);

}  // namespace script
