#include "cli/manual_page.h"

#include <cstring>
#include <vector>

#ifndef QB_VERSION
#define QB_VERSION "1.1"
#endif

namespace cli {
namespace {

// What each program is, for NAME and DESCRIPTION; the options come from the table.
struct Program {
    const char* name;
    const char* summary;
    std::vector<const char*> description;  // paragraphs
};

const Program kPrograms[] = {
    {"quizbell",
     "the quiz show buzzer system",
     {"QuizBell runs a quiz show for up to four contestants on a Linux desktop: contestants buzz in with "
      "USB buzzers, gamepads or F5 to F8 on the keyboard, the host judges and scores at the keyboard and "
      "mouse, and pictures, text screens and slide shows are shown at every event of the game.",
      "Everything it is told about the quiz comes from QUIZBELL.INI in the quiz folder: QUIZ_DIR, or the "
      "current directory. It prints its banner and every message about QUIZBELL.INI first; a start it "
      "refuses (no buzzers with CHECKPORT = YES, a mistake in QUIZBELL.INI) ends there, without a window. "
      "When standard output is not a terminal (started from the desktop menu), the banner and the messages "
      "of a refused start are also shown in a message window that stays until it is closed.",
      "Otherwise the show opens full screen, and the host view opens on a second display or, with "
      "--host-window, as a window. Escape during a question ends the game."}},
    {"quizbell-scripted",
     "the quiz show buzzer system on a virtual clock",
     {"quizbell-scripted runs the same program as quizbell(1) on a virtual clock, without a window: it "
      "reads timed inputs (keys, buzzers, the mouse) from SCRIPT and writes what the program does (its "
      "screens, tones and files) to LOG. It is for trying a quiz, and for tests."}},
};

const Program& program_of(const CommandLineShape& shape) {
    for (const Program& program : kPrograms)
        if (std::strcmp(program.name, shape.program) == 0) return program;
    return kPrograms[0];
}

std::string upper(const char* text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

void section(std::string& page, const char* title) { page += std::string(".SH ") + title + "\n"; }

void paragraph(std::string& page, const std::string& text) { page += ".PP\n" + roff_escape(text) + "\n"; }

// An option as a tagged paragraph: its names in bold, its value in italics, then its --help line.
void option_entry(std::string& page, const OptionHelp& option) {
    page += ".TP\n";
    for (std::size_t i = 0; i < option.names.size(); ++i) {
        if (i > 0) page += ", ";
        page += "\\fB" + roff_escape(option.names[i]) + "\\fR";
    }
    if (!option.value.empty()) page += " \\fI" + roff_escape(option.value) + "\\fR";
    page += "\n" + roff_escape(option.help) + "\n";
    if (!option.accepts.empty())
        page += ".br\n\\fI" + roff_escape(option.value) + "\\fR: " + roff_escape(option.accepts) + "\n";
    for (const std::string& other : option.excludes) page += ".br\nNot with \\fB" + roff_escape(other) + "\\fR.\n";
}

void synopsis(std::string& page, const CommandLineShape& shape) {
    page += ".B " + roff_escape(shape.program) + "\n[\\fIOPTIONS\\fR]";
    for (const Positional& positional : shape.positionals) {
        const bool optional = positional.name.front() == '[';
        const std::string bare = optional ? positional.name.substr(1, positional.name.size() - 2) : positional.name;
        page += optional ? " [\\fI" + roff_escape(bare) + "\\fR]" : " \\fI" + roff_escape(bare) + "\\fR";
    }
    page += "\n";
}

void environment(std::string& page) {
    section(page, "ENVIRONMENT");
    const char* const rows[][2] = {
        {"QUIZBELL_WINDOWED", "When set, to any value, the show opens in a window, as with --windowed."},
        {"QUIZBELL_TRACE",
         "When not empty, a time-stamped line goes to standard error for each buzzer event, "
         "tone and frame shown."},
        {"XDG_STATE_HOME, HOME",
         "The press record goes to $XDG_STATE_HOME/quizbell/records/, or "
         "~/.local/state/quizbell/records/, unless --record or --no-record is given."},
        {"SDL_VIDEODRIVER, SDL_AUDIODRIVER", "Choose SDL's video and sound drivers."},
        {"QUIZBELL_INPUT_DIR", "The folder watched for buzzer devices instead of /dev/input (for tests)."},
    };
    for (const auto& row : rows) page += ".TP\n.B " + roff_escape(row[0]) + "\n" + roff_escape(row[1]) + "\n";
}

void files(std::string& page) {
    section(page, "FILES");
    const char* const rows[][2] = {
        {"QUIZBELL.INI", "The quiz: its settings, contestants and media, in the quiz folder."},
        {"/usr/share/quizbell/demo/", "The demo quiz."},
        {"/usr/lib/udev/rules.d/60-quizbell-buzzers.rules", "Lets the user at the desktop read the buzzers."},
        {"/usr/share/doc/quizbell/manual.md", "The user manual: every directive of QUIZBELL.INI and every message."},
    };
    for (const auto& row : rows) page += ".TP\n.I " + roff_escape(row[0]) + "\n" + roff_escape(row[1]) + "\n";
}

void exit_status(std::string& page) {
    section(page, "EXIT STATUS");
    const char* const rows[][2] = {
        {"0", "A normal end; --help, --version; --check of a quiz that will run as written."},
        {"1",
         "A refused start, or no font or display to start with; --check of a quiz that will not run as "
         "written."},
        {"2",
         "A mistake on the command line, a quiz folder that cannot be entered, or a record --resume "
         "cannot go on from."},
        {"3",
         "The show ran to its end, but its press record stopped being written (a full disk, a write "
         "error); the terminal said when and why."},
        {"128 + signal",
         "Stopped by a signal: 130 for SIGINT and Ctrl+C, 143 for SIGTERM and closing the "
         "window."},
    };
    for (const auto& row : rows) page += ".TP\n.B " + roff_escape(row[0]) + "\n" + roff_escape(row[1]) + "\n";
}

}  // namespace

std::string roff_escape(const std::string& text) {
    std::string out;
    bool word_start = true;
    for (const char c : text) {
        if (out.empty() || out.back() == '\n')
            if (c == '.' || c == '\'') out += "\\&";
        if (c == '\\')
            out += "\\e";
        else if (c == '-' && (word_start || out.ends_with("\\-")))
            out += "\\-";
        else
            out += c;
        word_start = c == ' ' || c == '\n' || c == '(' || c == '[' || c == ',';
    }
    return out;
}

std::string manual_page(const CommandLineShape& shape) {
    const Program& program = program_of(shape);
    std::string page;
    page += ".TH " + roff_escape(upper(shape.program)) + " 1 \"\" \"QuizBell " QB_VERSION "\" \"User Commands\"\n";
    section(page, "NAME");
    page += roff_escape(shape.program) + " \\- " + roff_escape(program.summary) + "\n";
    section(page, "SYNOPSIS");
    synopsis(page, shape);
    section(page, "DESCRIPTION");
    for (const char* text : program.description) paragraph(page, text);
    section(page, "OPTIONS");
    for (const OptionHelp& option : option_table(shape)) option_entry(page, option);
    section(page, "ARGUMENTS");
    for (const Positional& positional : shape.positionals) {
        const bool optional = positional.name.front() == '[';
        const std::string bare = optional ? positional.name.substr(1, positional.name.size() - 2) : positional.name;
        page += ".TP\n.I " + roff_escape(bare) + "\n" + roff_escape(positional.help) + "\n";
    }
    environment(page);
    files(page);
    exit_status(page);
    section(page, "SEE ALSO");
    paragraph(page,
              "The user manual, /usr/share/doc/quizbell/manual.md, and for the scripted frontend "
              "/usr/share/doc/quizbell/scripted.md.");
    return page;
}

}  // namespace cli
