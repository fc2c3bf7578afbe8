#include "cli/command_line.h"

#include "cli/manual_page.h"

#include <CLI/CLI.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#ifndef QB_VERSION
#define QB_VERSION "1.1"
#endif

namespace cli {
namespace {

Options g_options;

constexpr int kMaxTieWindowMs = 1000;
constexpr int kMaxToneMs = 10000;
constexpr int kMaxDisplay = 63;

bool is_optional(const std::string& name) { return name.size() > 2 && name.front() == '['; }

std::string bare(const std::string& name) { return is_optional(name) ? name.substr(1, name.size() - 2) : name; }

std::string absolute(const std::string& path) {
    if (path.empty()) return path;
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.string();
}

// A file that is there to read; what is wrong otherwise in the system's words (a loop of
// symbolic links is no missing file).
CLI::Validator readable_file() {
    return CLI::Validator(
        [](std::string& path) -> std::string {
            struct stat st {};
            if (::stat(path.c_str(), &st) != 0) return "cannot read " + path + ": " + std::strerror(errno);
            if (S_ISDIR(st.st_mode)) return path + " is a folder, not a file";
            return "";
        },
        "FILE");
}

// An option's value never begins with "--" unless written --option=--value: "--record --check"
// is a forgotten file name, not a file named --check. Empty when the line has none such, else
// the message.
std::string value_taken_from_an_option(const CLI::App& app, int argc, const char* const* argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--") break;
        const std::string next = argv[i + 1];
        if (word.rfind("--", 0) != 0 || next.rfind("--", 0) != 0) continue;
        const CLI::Option* option = app.get_option_no_throw(word);
        // A flag takes no value: what follows it is the next option (a flag's type size is 1).
        if (option == nullptr || option->get_items_expected_max() == 0) continue;
        std::string message = word;
        message += " needs a value, not the option ";
        message += next;
        message += " (a value that begins with -- is written ";
        message += word;
        message += '=';
        message += next;
        message += ')';
        return message;
    }
    return "";
}

// Why spec is not "[ADDR:]PORT" with a port of 1 to 65535 (empty when it is). Whether ADDR is an
// address of this machine is for the server to find out.
std::string listen_spec_error(const std::string& spec) {
    const std::size_t colon = spec.rfind(':');
    const std::string port = colon == std::string::npos ? spec : spec.substr(colon + 1);
    const bool digits = !port.empty() && port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || std::stoi(port) < 1 || std::stoi(port) > 65535) return "not [ADDR:]PORT with a port of 1 to 65535";
    if (colon != std::string::npos && colon == 0) return "an empty ADDR";
    return {};
}

void add_options(CLI::App& app, Options& out) {
    app.add_flag("--windowed", out.windowed,
                 "Open the show in a window instead of full screen (also: QUIZBELL_WINDOWED set "
                 "in the environment)");
    app.add_flag("--wide", out.wide,
                 "Show photos (PNG, JPEG, WebP, HEIC, ...) filling a display wider than 4:3, such "
                 "as a 16:9 projector; text screens and the other pictures stay 4:3");

    auto* record =
        app.add_option("--record", out.record_path, "Write the press record to FILE instead of the default place")
            ->type_name("FILE");
    auto* no_record = app.add_flag("--no-record", out.no_record, "Write no press record");
    record->excludes(no_record);
    // "last" is a word, not a file: a record named so is written ./last.
    app.add_option("--resume", out.resume_path,
                   "Start from the record of an earlier run: names, buzzer owners, scores; 'last': the newest "
                   "record of this quiz folder in the default place (a file named last: ./last)")
        ->type_name("RECORD")
        ->check(CLI::Validator(
            [](std::string& path) { return path == kResumeLast ? std::string() : readable_file()(path); }, "FILE"));
    app.add_option("--questions", out.questions_path,
                   "Notes for the host: question N's text, answer and notes from FILE (UTF-8 text or CSV) on the "
                   "host view while question N is played")
        ->type_name("FILE");
    app.add_option("--tie-window", out.tie_window_ms,
                   "Presses of different buzzers closer than MS milliseconds are a tie (default 0)")
        ->type_name("MS")
        ->check(CLI::Range(0, kMaxTieWindowMs));

    app.add_option("--display", out.display, "Show the game full screen on display N (0 first)")
        ->type_name("N")
        ->check(CLI::Range(0, kMaxDisplay));
    app.add_option("--host-display", out.host_display, "Open the host view on display N")
        ->type_name("N")
        ->check(CLI::Range(0, kMaxDisplay));
    auto* host_window =
        app.add_flag("--host-window", out.host_window, "Open the host view as a window beside the show");
    auto* no_host_window = app.add_flag("--no-host-window", out.no_host_window, "Never open the host view");
    host_window->excludes(no_host_window);

    app.add_option("--min-tone-ms", out.min_tone_ms,
                   "Let every tone sound at least MS milliseconds (default 300; 0: as the game "
                   "starts and stops it)")
        ->type_name("MS")
        ->check(CLI::Range(0, kMaxToneMs));
    app.add_option("--sounds", out.sounds_dir,
                   "Play the sounds buzz, correct, incorrect and warn from DIR (WAV, OGG or FLAC files of "
                   "those names, in any case) in place of those tones, each to its end; a sound DIR lacks "
                   "keeps its tone. --check lists them")
        ->type_name("DIR");

    app.add_option("--keyboard-buzzers", out.keyboard_buzzers,
                   "Take the keyboard MATCH (its name or path as --test-buzzers lists it) as a "
                   "buzzer set: its keys KEY (or its first four) are buzzers 1 to 4, and they "
                   "type nowhere else while the program runs")
        ->type_name("MATCH[:KEY,KEY,KEY,KEY]");

    auto* check = app.add_flag("--check", out.check,
                               "Check the quiz: read QUIZBELL.INI, judge every listed file, list "
                               "the buzzers, the sound device and the keyboard LEDs; open no "
                               "window. Exit status 0 when it will run as written, 1 otherwise");
    auto* test_buzzers =
        app.add_flag("--test-buzzers", out.test_buzzers, "List every buzzer press in the terminal until Ctrl+C");
    check->excludes(test_buzzers);
    app.add_option("--phones", out.phones,
                   "Let phones on the network join as buzzers: serve their page on PORT, on ADDR "
                   "only when given (default: every address of this machine)")
        ->type_name("[ADDR:]PORT")
        ->check(CLI::Validator(listen_spec_error, "[ADDR:]PORT"));
}

void add_positionals(CLI::App& app, const CommandLineShape& shape, Options& out) {
    out.positionals.assign(shape.positionals.size(), std::string());
    for (std::size_t i = 0; i < shape.positionals.size(); ++i) {
        const std::string& name = shape.positionals[i].name;
        // The quiz folder is the one positional the machine itself uses.
        std::string& target = bare(name) == "QUIZ_DIR" ? out.quiz_dir : out.positionals[i];
        auto* option = app.add_option(bare(name), target, shape.positionals[i].help);
        if (!is_optional(name)) option->required();
    }
}

// Thrown by --manual-page's callback: CLI11 runs it before it checks the required positionals.
struct ManualPageAsked {};

// The whole table: what --help lists, what parse reads, what the manual page describes.
void describe(CLI::App& app, const CommandLineShape& shape, Options& out) {
    app.set_version_flag("--version", std::string(shape.program) + " " QB_VERSION);
    add_options(app, out);
    add_positionals(app, shape, out);
    // For the build, which writes the manual page with it; --help leaves it out (no group).
    app.add_flag_callback("--manual-page", [] { throw ManualPageAsked{}; })->group("");
}

}  // namespace

std::vector<OptionHelp> option_table(const CommandLineShape& shape) {
    Options unused;
    CLI::App app{"", shape.program};
    describe(app, shape, unused);
    std::vector<OptionHelp> table;
    for (const CLI::Option* option : app.get_options()) {
        if (option->get_group().empty() || option->get_lnames().empty()) continue;
        OptionHelp row;
        for (const std::string& name : option->get_snames()) row.names.push_back("-" + name);
        for (const std::string& name : option->get_lnames()) row.names.push_back("--" + name);
        if (option->get_type_size() != 0) {
            // "MS:INT in [0 - 1000]": the value's name, then what its check allows.
            const std::string type = option->get_type_name();
            const std::size_t colon = type.find(':');
            row.value = type.substr(0, colon);
            if (colon != std::string::npos) row.accepts = type.substr(colon + 1);
        }
        for (const CLI::Option* other : option->get_excludes()) row.excludes.push_back(other->get_name());
        row.help = option->get_description();
        table.push_back(row);
    }
    return table;
}

CommandLineResult parse_command_line(int argc, const char* const* argv, const CommandLineShape& shape, Options& out) {
    out = Options{};
    CLI::App app{"QuizBell - the quiz show buzzer system", shape.program};
    describe(app, shape, out);
    if (const std::string wrong = value_taken_from_an_option(app, argc, argv); !wrong.empty()) {
        std::fprintf(stderr, "%s: %s\n%s", shape.program, wrong.c_str(), app.help().c_str());
        return CommandLineResult::Error;
    }
    try {
        app.parse(argc, argv);
    } catch (const ManualPageAsked&) {
        std::fputs(manual_page(shape).c_str(), stdout);
        return CommandLineResult::Exit;
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
        return CommandLineResult::Exit;
    } catch (const CLI::CallForAllHelp&) {
        std::fputs(app.help("", CLI::AppFormatMode::All).c_str(), stdout);
        return CommandLineResult::Exit;
    } catch (const CLI::CallForVersion&) {
        std::printf("%s %s\n", shape.program, QB_VERSION);
        return CommandLineResult::Exit;
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "%s: %s\n%s", shape.program, error.what(), app.help().c_str());
        return CommandLineResult::Error;
    }
    // The environment's old switch stays an alias, set or not by its presence alone.
    if (std::getenv("QUIZBELL_WINDOWED") != nullptr) out.windowed = true;
    out.record_path = absolute(out.record_path);
    out.resume_last = out.resume_path == kResumeLast;
    if (out.resume_last) out.resume_path.clear();
    out.resume_path = absolute(out.resume_path);
    out.questions_path = absolute(out.questions_path);
    out.sounds_dir = absolute(out.sounds_dir);
    return CommandLineResult::Run;
}

const Options& read_command_line(int argc, const char* const* argv, const CommandLineShape& shape) {
    Options options;
    switch (parse_command_line(argc, argv, shape, options)) {
        case CommandLineResult::Run: break;
        case CommandLineResult::Exit: std::exit(0);
        case CommandLineResult::Error: std::exit(2);
    }
    set_options(options);
    const std::string& dir = g_options.quiz_dir;
    if (!dir.empty() && chdir(dir.c_str()) != 0) {
        std::fprintf(stderr, "%s: cannot use the quiz folder '%s': %s\n", shape.program, dir.c_str(),
                     std::strerror(errno));
        std::exit(2);
    }
    return g_options;
}

const Options& options() { return g_options; }
void set_options(const Options& options) { g_options = options; }

}  // namespace cli
