// The manual page, quizbell(1), written from the same option table as --help (option_table), so
// the two cannot drift apart. The build writes it with the program's hidden --manual-page.
#pragma once

#include <string>

#include "cli/command_line.h"

namespace cli {

// The page for the shape's program, in man(7) markup: its name and synopsis, what it does, every
// option of the table with the line --help gives, the positionals, the environment, the files and
// the exit statuses.
std::string manual_page(const CommandLineShape& shape);

// Text made safe for man(7) markup: backslashes doubled as \e, a hyphen that starts a word (an
// option's name, a negative number) written as a minus, a line that would start with a control
// character (. or ') guarded.
std::string roff_escape(const std::string& text);

}  // namespace cli
