#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "config/directive_parser.h"
#include "frontend/script/virtual_machine.h"
#include "game/settings.h"
#include "kit/kit.h"
#include "media/media_list.h"
#include "media/show_file.h"
#include "pc/console_out.h"
#include "pc/video.h"

namespace qbfuzz {
namespace {

std::filesystem::path g_scratch;

// Ends whatever sequence an input left open and resets the colours, so that every input starts
// the console driver from the same state: "m" finishes a pending CSI, then SGR 0.
constexpr char kSettleConsole[] = "m\x1b[0m";

void remove_scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(g_scratch, ignored);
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
    const std::filesystem::path base =
        ::access(shm.c_str(), W_OK) == 0 ? shm : std::filesystem::temp_directory_path();
    std::string pattern = (base / "quizbell-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("quizbell fuzz: scratch directory");
        std::abort();
    }
    g_scratch = pattern;
    std::atexit(remove_scratch);
    reset_machine();
}

void enter_scratch() {
    if (::chdir(g_scratch.c_str()) != 0) {
        std::perror("quizbell fuzz: scratch directory");
        std::abort();
    }
}

std::string scratch_path(const char* name) { return (g_scratch / name).string(); }

void reset_machine() {
    script::reset();
    reset_game_settings();
    clear_all_media_lists();
    // A mode set clears 32 KB of text memory, which costs more than most inputs; the screen's
    // contents do not steer any of the code under test, the mode and the cursor do.
    if (pc::video_mode().number != pc::text_mode_80().number) pc::set_video_mode(pc::text_mode_80());
    pc::set_cursor_position(0, 0);
}

std::string write_file(const char* name, const std::uint8_t* data, std::size_t size) {
    std::string path = scratch_path(name);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        std::perror(path.c_str());
        std::abort();
    }
    if (size > 0) std::fwrite(data, 1, size, out);
    std::fclose(out);
    return path;
}

void write_config_media() {
    static const std::uint8_t kByte[] = {0};
    for (const char* name : {"A.PCX", "B.GIF", "C.BIN", "D.BSV", "E.ANS", "F.ASC"})
        write_file(name, kByte, sizeof kByte);
}

void config_input(const std::uint8_t* data, std::size_t size) {
    reset_machine();
    write_file("QUIZBELL.INI", data, size);
    load_config("QUIZBELL.INI");
}

void pcx_input(const std::uint8_t* data, std::size_t size) {
    reset_machine();
    enable_svga();
    show_picture(write_file("X.PCX", data, size).c_str());
}

void gif_input(const std::uint8_t* data, std::size_t size) {
    reset_machine();
    enable_svga();
    show_picture(write_file("X.GIF", data, size).c_str());
}

void screen_image_input(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    reset_machine();
    const char* name = (data[0] & 1) != 0 ? "X.BSV" : "X.BIN";
    show_file(write_file(name, data + 1, size - 1).c_str());
}

void photo_input(const std::uint8_t* data, std::size_t size) {
    reset_machine();
    enable_svga();
    show_picture(write_file("X.PNG", data, size).c_str());
}

void picture_check_input(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    reset_machine();
    static constexpr const char* kNames[] = {"X.PCX", "X.GIF", "X.PNG", "X.JPG"};
    if ((data[0] & 4) != 0) enable_svga();
    (void)kit_check_picture(write_file(kNames[data[0] & 3], data + 1, size - 1).c_str());
}

void console_input(const std::uint8_t* data, std::size_t size) {
    reset_machine();
    pc::console_write(data, size);
    pc::console_write(kSettleConsole, sizeof kSettleConsole - 1);
}

}  // namespace qbfuzz
