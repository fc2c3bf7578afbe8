#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "frontend/script/virtual_machine.h"
#include "game/settings.h"
#include "media/media_list.h"
#include "pc/console_out.h"
#include "pc/video.h"

namespace qbfuzz {
namespace {

std::filesystem::path g_scratch;

void remove_scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(g_scratch, ignored);
}

}  // namespace

void start_machine() {
    pc::console_stop_passthrough();
    std::string pattern = (std::filesystem::temp_directory_path() / "quizbell-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr || ::chdir(pattern.c_str()) != 0) {
        std::perror("quizbell fuzz: scratch directory");
        std::abort();
    }
    g_scratch = pattern;
    std::atexit(remove_scratch);
    reset_machine();
}

void reset_machine() {
    script::reset();
    reset_game_settings();
    clear_all_media_lists();
    pc::set_video_mode(pc::text_mode_80());
}

void write_file(const char* name, const std::uint8_t* data, std::size_t size) {
    std::FILE* out = std::fopen(name, "wb");
    if (out == nullptr) {
        std::perror(name);
        std::abort();
    }
    if (size > 0) std::fwrite(data, 1, size, out);
    std::fclose(out);
}

}  // namespace qbfuzz
