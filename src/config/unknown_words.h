// Words QUIZBELL.INI gave where a directive stands that no keyword abbreviates ("CHEKPORT"), with
// their lines, and the keyword each is nearest to: for the quiz check's hints. Filled by
// parse_config; start-up's messages do not change for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct UnknownWord {
    std::int32_t line = 0;  // as start-up's messages count lines
    std::string word;       // as written
};

extern std::vector<UnknownWord> UnknownWords;

// The keyword word is nearest to, in full and in capitals ("CHECKPORT"), when word is near enough
// to it or to one of its abbreviations to be a slip of the fingers (a letter left out, added,
// changed or two swapped, about one in three letters at most); empty otherwise.
std::string nearest_keyword(const std::string& word);
