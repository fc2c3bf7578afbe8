// The quiz check's hints for listed files that were not found because QUIZBELL.INI cannot hold
// their names: the folder holds a name close to the listed one but with spaces or accents
// ("My Photo.jpg" listed as MY, "Café.jpg" as CAFE.JPG), or the name was typed in UTF-8. Each says
// how to rename the file so that a list can name it.
#pragma once

#include <string>
#include <vector>

// The name as a list can hold it: ASCII capitals, accents taken off, a space as '_'.
std::string listable_name(const std::string& utf8_name);

// For a listed name (a DOS path as the list wrote it, upper-cased) that was not found, and the
// names its folder holds: the hint, or empty when nothing explains the miss.
std::string name_hint(const std::string& listed, const std::vector<std::string>& folder_names);
