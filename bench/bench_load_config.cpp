// load_config of a 10,000-line QUIZBELL.INI that names 1,000 media files which all exist:
// settings, names, comments, blank lines and file lists, as a large real configuration mixes them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "config/directive_parser.h"
#include "game/settings.h"
#include "media/media_list.h"
#include "pc/console_out.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLines = 10000;
constexpr int kMediaFiles = 1000;

fs::path g_dir;

void remove_dir() {
    std::error_code ignored;
    fs::remove_all(g_dir, ignored);
}

void write(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Line i of the configuration; every tenth names one media file.
std::string config_line(int i) {
    static const char* const kLists[] = {"PLAYER 1", "PLAYER 2", "PLAYER 3", "PLAYER 4", "CORRECTLY",
                                         "INCORRECTLY", "UNLOCKED", "LOCKED", "WELCOME", "CREDITS"};
    static const char* const kOthers[] = {"TIEBREAKER = QUICKEST", "scoreboard always  ; the host likes it",
                                          "NAME 2 = \"Contestant number two\"", "; a comment line",
                                          "", "CHECKPORT NO MOUSE NO", "game: handsoff", "   LEDS = YES",
                                          "# another comment"};
    if (i % 10 == 0) {
        const int file = i / 10;
        return std::string(kLists[file % 10]) + " = MEDIA" + std::to_string(file) + (file % 2 ? ".PCX" : ".bin");
    }
    return kOthers[i % 9];
}

// The directory with the files, made once and made the current directory (names are relative).
void prepare(benchmark::State& state) {
    if (!g_dir.empty()) return;
    std::string pattern = (fs::temp_directory_path() / "quizbell-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    g_dir = pattern;
    std::atexit(remove_dir);
    for (int file = 0; file < kMediaFiles; ++file)
        write(g_dir / ("MEDIA" + std::to_string(file) + (file % 2 ? ".PCX" : ".bin")), "x");
    std::string ini;
    for (int i = 0; i < kLines; ++i) ini += config_line(i) + "\r\n";
    write(g_dir / "QUIZBELL.INI", ini);
    fs::current_path(g_dir);
    pc::console_stop_passthrough();
}

void BM_LoadConfig10000Lines1000Files(benchmark::State& state) {
    prepare(state);
    for (auto _ : state) {
        reset_game_settings();
        clear_all_media_lists();
        load_config("QUIZBELL.INI");
    }
    int files = 0;
    for (const MediaList& list : PlayerMedia) files += list.count();
    for (const MediaList* list : {&CorrectlyMedia, &IncorrectlyMedia, &UnlockedMedia, &LockedMedia,
                                  &WelcomeMedia, &CreditsMedia})
        files += list->count();
    if (ErrorCount != 0 || files != kMediaFiles) state.SkipWithError("the configuration did not load cleanly");
    state.counters["files"] = files;
}
BENCHMARK(BM_LoadConfig10000Lines1000Files)->Unit(benchmark::kMillisecond);

}  // namespace
