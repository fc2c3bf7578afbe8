// A refused start shown where no terminal is: started from the desktop menu, the program's
// standard output goes nowhere the host can read, and the start ends before any window opens. The
// banner and the messages it printed are shown again in a message window (SDL's message box) that
// stays until the host closes it. What went to standard output is unchanged.
#pragma once

#include <string>
#include <string_view>

namespace sdl {

// The message window's text: the bytes start-up printed (CP437, CR LF) as UTF-8 lines, control
// bytes left out; a long text keeps its first lines and its last (the refusal), with a line that
// says how many were left out between.
std::string refusal_text(std::string_view printed);

// Shows the text in a message window titled "QuizBell" and waits until it is closed. Returns false
// at once when there is no display to show it on.
bool show_refusal(std::string_view printed);

}  // namespace sdl
