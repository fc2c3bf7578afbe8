// Every file name the file lists of QUIZBELL.INI gave, in the order read, with the directive and
// line that listed it. Filled by parse_file_list; the quiz check reads it. Start-up's messages do
// not change for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ListedFile {
    std::string directive;  // the list's name as its messages give it: "WELCOME", "PLAYER 2"
    std::int32_t line = 0;  // the line of the configuration file, as its messages count lines
    std::string name;       // as the list wrote it, upper-cased
    bool found = false;     // added to the list (otherwise "File not found" was reported)
};

extern std::vector<ListedFile> ListedFiles;
