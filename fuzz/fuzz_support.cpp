#include "fuzz_support.h"

#include <fcntl.h>
#include <linux/input.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "config/directive_parser.h"
#include "frontend/record/record_reader.h"
#include "frontend/script/script.h"
#include "frontend/script/virtual_machine.h"
#include "frontend/sources/fifo/fifo_stream.h"
#include "frontend/sources/input_events/button_numbering.h"
#include "frontend/sources/input_events/report_assembler.h"
#include "frontend/sources/monotonic_clock.h"
#include "frontend/sources/report_merge.h"
#include "game/settings.h"
#include "kit/kit.h"
#include "kit/picture_types.h"
#include "media/media_list.h"
#include "media/show_file.h"
#include "pc/animation.h"
#include "pc/ansi_driver.h"
#include "pc/console_out.h"
#include "pc/video.h"

namespace qbfuzz {
namespace {

std::filesystem::path g_scratch;

void remove_scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(g_scratch, ignored);
}

void write_config_media() {
    static const std::uint8_t kByte[] = {0};
    for (const char* name : {"A.PCX", "B.GIF", "C.BIN", "D.BSV", "E.ANS", "F.ASC"})
        write_file(name, kByte, sizeof kByte);
}

// The buzzer-event target's merge, with what it was handed: a device's reports, arriving a little
// after the latest stamp taken so far, and what fell due by then taken out.
struct BuzzerMerge {
    sources::ReportMerge merge;
    std::int64_t latest_us = 0;
    std::vector<sources::MergedChange> changes;

    void hand(int device, sources::ReportKind kind, std::int64_t t_us, std::uint32_t down) {
        sources::Report report;
        report.t_us = t_us;
        report.device = device;
        report.kind = kind;
        report.down = down;
        if (sources::stamp_in_range(t_us)) latest_us = std::max(latest_us, t_us);
        const std::int64_t arrival_us = latest_us + 300;
        sources::merge_submit(merge, report, arrival_us);
        sources::merge_take_due(merge, arrival_us, changes);
    }
};

// An event device with a gamepad's buttons and a joystick's.
sources::input_events::ButtonNumbering gamepad_numbering() {
    std::bitset<KEY_CNT> has_key;
    for (int code = BTN_JOYSTICK; code < BTN_DIGI; ++code) has_key.set(static_cast<std::size_t>(code));
    has_key.set(KEY_A);
    return sources::input_events::number_buttons(has_key);
}

}  // namespace

void start_machine() {
    pc::console_stop_passthrough();
    if (!g_scratch.empty()) {
        reset_machine();
        return;
    }
    // Memory-backed when the system has it: every input is written to a file.
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path base = ::access(shm.c_str(), W_OK) == 0 ? shm : std::filesystem::temp_directory_path();
    std::string pattern = (base / "quizbell-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("quizbell fuzz: scratch directory");
        std::abort();
    }
    g_scratch = pattern;
    std::atexit(remove_scratch);
    write_config_media();
    reset_machine();
}

void reset_machine() {
    script::reset();
    reset_game_settings();
    clear_all_media_lists();
    // Short text-screen images show what the file before them left here; each input starts clean.
    FileBuffer.fill(0);
    // Line wrap, the saved cursor, the colours and an unfinished sequence, as at start.
    pc::ansi_reset();
    // A mode set clears 32 KB of text memory, which costs more than most inputs; the screen's
    // contents do not steer any of the code under test, the mode and the cursor do.
    if (pc::video_mode().number != pc::text_mode_80().number) pc::set_video_mode(pc::text_mode_80());
    pc::set_cursor_position(0, 0);
}

std::string write_file(const char* name, const std::uint8_t* data, std::size_t size) {
    std::string path = (g_scratch / name).string();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        std::perror(path.c_str());
        std::abort();
    }
    if (size > 0) std::fwrite(data, 1, size, out);
    std::fclose(out);
    return path;
}

int config_input(const std::uint8_t* data, std::size_t size) {
    reset_machine();
    // Names in the file resolve against the current directory.
    if (::chdir(g_scratch.c_str()) != 0) {
        std::perror("quizbell fuzz: scratch directory");
        std::abort();
    }
    write_file("QUIZBELL.INI", data, size);
    load_config("QUIZBELL.INI");
    return ErrorCount;
}

int picture_input(const char* file_name, const std::uint8_t* data, std::size_t size) {
    reset_machine();
    kit_reset_state();  // no decoded animation kept from an input before
    enable_svga();
    const int shown = show_picture(write_file(file_name, data, size).c_str());
    pc::finish_animation_decoding();  // the frames an animation decodes while it plays
    return shown;
}

int picture_type_input(const char* fuzz_target, const std::uint8_t* data, std::size_t size) {
    for (const KitPictureType& type : kit_picture_types())
        if (std::strcmp(type.fuzz_target, fuzz_target) == 0)
            return picture_input(("X" + std::string(type.extensions.front())).c_str(), data, size);
    std::fprintf(stderr, "quizbell fuzz: no picture type has the fuzz target %s\n", fuzz_target);
    std::abort();
}

int screen_image_input(const std::uint8_t* data, std::size_t size) {
    reset_machine();
    if (size == 0) return 0;
    const char* name = (data[0] & 1) != 0 ? "X.BSV" : "X.BIN";
    return show_file(write_file(name, data + 1, size - 1).c_str());
}

int picture_check_input(const std::uint8_t* data, std::size_t size) {
    reset_machine();
    if (size == 0) return 0;
    static constexpr const char* kNames[] = {"X.PCX", "X.GIF", "X.PNG", "X.JPG"};
    if ((data[0] & 4) != 0) enable_svga();
    return kit_check_picture(write_file(kNames[data[0] & 3], data + 1, size - 1).c_str()).verdict;
}

int console_input(const std::uint8_t* data, std::size_t size) {
    reset_machine();
    pc::console_write(data, size);
    return 0;
}

int record_input(const std::uint8_t* data, std::size_t size) {
    reset_machine();
    return record::read_record(write_file("X.JSONL", data, size)).ok ? 1 : 0;
}

int script_input(const std::uint8_t* data, std::size_t size) {
    reset_machine();
    script::Script parsed;
    std::string error;
    if (!script::parse_script(std::string(reinterpret_cast<const char*>(data), size), parsed, error)) return 0;
    std::int64_t last_ms = 0;
    for (const script::Event& event : parsed.events) {
        if (event.time_ms < last_ms || event.time_ms > script::kMaxTimeMs) std::abort();
        last_ms = event.time_ms;
    }
    return 1;
}

int command_line_input(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kMaxArguments = 64;
    reset_machine();
    std::vector<std::string> words{"quizbell"};
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (std::size_t at = 0; at <= text.size() && words.size() <= kMaxArguments;) {
        const std::size_t end = std::min(text.find('\0', at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (size == 0) words.pop_back();  // no bytes: no arguments
    std::vector<const char*> argv;
    argv.reserve(words.size());
    for (const std::string& word : words) argv.push_back(word.c_str());
    // The usage and the help it prints on every mistake go nowhere.
    std::fflush(stdout);
    std::fflush(stderr);
    const int saved_out = ::dup(STDOUT_FILENO), saved_err = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    cli::Options options;
    const cli::CommandLineResult result = cli::parse_command_line(static_cast<int>(argv.size()), argv.data(),
                                                                  {"quizbell", {{"[QUIZ_DIR]", "the quiz"}}}, options);
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(saved_out, STDOUT_FILENO);
    ::dup2(saved_err, STDERR_FILENO);
    ::close(saved_out);
    ::close(saved_err);
    ::close(null);
    if (result == cli::CommandLineResult::Run &&
        (options.tie_window_ms < 0 || options.tie_window_ms > 1000 || options.min_tone_ms < 0 ||
         (!options.record_path.empty() && options.record_path.front() != '/') ||
         (options.check && options.test_buzzers)))
        std::abort();
    return static_cast<int>(result);
}

int buzzer_events_input(const std::uint8_t* data, std::size_t size) {
    using sources::ReportKind;
    if (size == 0) return 0;
    static constexpr std::int64_t kTieWindowsUs[] = {0, 500, 2000, 10000};
    BuzzerMerge m;
    m.merge.tie_window_us = kTieWindowsUs[data[0] & 3];
    const std::uint8_t* rest = data + 1;
    const std::size_t fifo_size = (size - 1) / 2;
    const std::size_t device_size = size - 1 - fifo_size;
    for (int device = 1; device <= 3; ++device) m.hand(device, ReportKind::Attached, 0, 0);

    sources::fifo::EventStream fifo;
    sources::fifo::stream_start(fifo);
    std::vector<sources::ButtonReport> reports;
    (void)sources::fifo::stream_take(fifo, rest, fifo_size / 2, reports);
    (void)sources::fifo::stream_take(fifo, rest + fifo_size / 2, fifo_size - fifo_size / 2, reports);
    for (const sources::ButtonReport& r : reports) m.hand(1, ReportKind::Buttons, r.t_us, r.down);

    const sources::input_events::ButtonNumbering numbering = gamepad_numbering();
    sources::input_events::ReportAssembler assembler{&numbering, sources::input_events::DropRule::Resync};
    const std::uint8_t* events = rest + fifo_size;
    for (std::size_t at = 0; at + sizeof(input_event) <= device_size; at += sizeof(input_event)) {
        input_event event{};
        std::memcpy(&event, events + at, sizeof event);
        sources::ButtonReport report;
        if (assemble(assembler, event, report)) m.hand(2, ReportKind::Buttons, report.t_us, report.down);
        m.hand(3, ReportKind::Buttons, static_cast<std::int64_t>(event.input_event_sec),
               static_cast<std::uint32_t>(event.value));
    }

    for (int device = 1; device <= 3; ++device) m.hand(device, ReportKind::Removed, m.latest_us, 0);
    sources::merge_take_due(m.merge, sources::kNever, m.changes);
    if (!m.merge.held.empty() || sources::merge_next_due_us(m.merge) != sources::kNever) {
        std::fprintf(stderr, "quizbell fuzz: the merge kept a report after every one fell due\n");
        std::abort();
    }
    return static_cast<int>(m.changes.size());
}

}  // namespace qbfuzz
