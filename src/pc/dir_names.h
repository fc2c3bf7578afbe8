// The names a directory holds, for the quiz check's hints about names QUIZBELL.INI cannot hold.
#pragma once

#include <string>
#include <vector>

namespace pc {

// The entries (no "." or "..") of the directory a DOS path names ("" or "SCREENS\"), as the host
// spells them, in byte order; empty when it cannot be read.
std::vector<std::string> dos_directory_names(const std::string& dos_dir);

}  // namespace pc
