// The names QUIZBELL.INI gave (NAME n = "..."), with their lines and the file's bytes, for the
// quiz check's hint about letters the screen's code page lacks. Filled by parse_config; start-up's
// messages do not change for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GivenName {
    std::int32_t line = 0;  // as start-up's messages count lines
    int contestant = 0;     // 1-4
    std::string text;       // between the quotes, as the file holds it
};

extern std::vector<GivenName> GivenNames;
