#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "config/directive_parser.h"
#include "frontend/record/record_reader.h"
#include "frontend/script/virtual_machine.h"
#include "game/settings.h"
#include "kit/kit.h"
#include "kit/picture_types.h"
#include "media/media_list.h"
#include "media/show_file.h"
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
    enable_svga();
    return show_picture(write_file(file_name, data, size).c_str());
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

}  // namespace qbfuzz
