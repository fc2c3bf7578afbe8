// The program's command line: one table of options for every frontend.
//
//   quizbell [OPTIONS] [QUIZ_DIR]
//   quizbell-scripted [OPTIONS] SCRIPT LOG
//
// QUIZ_DIR is where QUIZBELL.INI and relative media names are looked up: the program changes to
// it before anything else. Paths given to options are taken relative to the directory the program
// was started from. With no arguments the program behaves as it always has.
#pragma once

#include <string>
#include <vector>

namespace cli {

// The word --resume takes for the newest record of the quiz folder; a file so named is ./last.
inline constexpr const char* kResumeLast = "last";

struct Options {
    std::string quiz_dir;                  // empty: the current directory
    bool windowed = false;                 // --windowed, or QUIZBELL_WINDOWED in the environment
    bool wide = false;                     // --wide: true-colour pictures fill a display wider than 4:3
    std::string record_path;               // --record FILE (absolute); empty: the default place
    bool no_record = false;                // --no-record
    std::string resume_path;               // --resume RECORD (absolute); empty: a new game
    bool resume_last = false;              // --resume last: the newest record of this quiz folder
    int tie_window_ms = 0;                 // --tie-window MS: presses closer than this are one change
    int display = -1;                      // --display N; -1: the program chooses
    int host_display = -1;                 // --host-display N; -1: the program chooses
    bool host_window = false;              // --host-window: the host view as a window beside the show
    bool no_host_window = false;           // --no-host-window: no host view at all
    int min_tone_ms = 300;                 // --min-tone-ms MS: the shortest a started tone sounds
    std::string sounds_dir;                // --sounds DIR (absolute): the host's own sounds; empty: the tones
    bool check = false;                    // --check: check the quiz and end, no window
    bool test_buzzers = false;             // --test-buzzers: list presses in the terminal until Ctrl+C
    std::string keyboard_buzzers;          // --keyboard-buzzers MATCH[:KEY,...]: a keyboard set
    std::string phones;                    // --phones [ADDR:]PORT: phones join as buzzers; empty: none
    std::string questions_path;            // --questions FILE (absolute): notes for the host; empty: none
    std::vector<std::string> positionals;  // the frontend's positional arguments, as given
};

// A positional argument: its name as the usage shows it (in brackets, "[QUIZ_DIR]", when it may
// be left out) and what it is.
struct Positional {
    std::string name;
    std::string help;
};

// How a frontend's command line ends: the positional arguments it takes after the options. A
// positional named QUIZ_DIR fills Options::quiz_dir; the others fill Options::positionals.
struct CommandLineShape {
    const char* program = "quizbell";
    std::vector<Positional> positionals;
};

// What parse_command_line decided.
enum class CommandLineResult {
    Run,    // go on with the options filled in
    Exit,   // --help, --version or --manual-page was answered on stdout: end with status 0
    Error,  // a one-line error and the usage went to stderr: end with status 2
};

// One entry of the option table as --help shows it: for the manual page.
struct OptionHelp {
    std::vector<std::string> names;     // "-h", "--help": the short name first, as --help lists them
    std::string value;                  // what the option takes ("FILE", "MS"); empty for a flag
    std::string accepts;                // what --help says of the value ("INT in [0 - 1000]"), or empty
    std::vector<std::string> excludes;  // the options it cannot go with ("--no-record")
    std::string help;                   // the line --help gives
};

// The options of the table, in --help's order (--help and --version among them; none that --help
// leaves out).
std::vector<OptionHelp> option_table(const CommandLineShape& shape);

// Reads argv against the shape. Fills out (paths made absolute against the current directory) and
// prints what --help, --version or an error asks for.
CommandLineResult parse_command_line(int argc, const char* const* argv, const CommandLineShape& shape, Options& out);

// What every frontend does first when it boots: reads argv against the shape (--help, --version
// and mistakes end the process here, with status 0 or 2), keeps the options for options(), and
// changes to the quiz folder they name (one that cannot be entered ends the process with status 2).
// Nothing is registered to run at exit yet, so these ends are plain.
const Options& read_command_line(int argc, const char* const* argv, const CommandLineShape& shape);

// The options of this run (set once by read_command_line, before the frontend boots).
const Options& options();
void set_options(const Options& options);

}  // namespace cli
