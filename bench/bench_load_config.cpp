// load_config of a 10,000-line QUIZBELL.INI that names 1,000 media files which all exist:
// settings, names, comments, blank lines and file lists, as a large real configuration mixes them.
// Two folders: every file named on disk as the configuration's upper-case name reads, and half of
// them in lower case (copied from a DOS disk by a tool that lowers names), which the file-name
// resolver must match case-insensitively.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "config/directive_parser.h"
#include "game/settings.h"
#include "media/media_list.h"
#include "pc/console_out.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLines = 10000;
constexpr int kMediaFiles = 1000;

fs::path g_dir;

// The name of media file n on disk.
std::string disk_name(int file, bool lower_half) {
    const std::string stem = "MEDIA" + std::to_string(file);
    if (lower_half && file % 2 == 0) return stem + ".bin";
    return stem + (file % 2 ? ".PCX" : ".BIN");
}

void write(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Line i of the configuration; every tenth names one media file.
std::string config_line(int i) {
    static const char* const kLists[] = {"PLAYER 1",    "PLAYER 2", "PLAYER 3", "PLAYER 4", "CORRECTLY",
                                         "INCORRECTLY", "UNLOCKED", "LOCKED",   "WELCOME",  "CREDITS"};
    static const char* const kOthers[] = {"TIEBREAKER = QUICKEST",
                                          "scoreboard always  ; the host likes it",
                                          "NAME 2 = \"Contestant number two\"",
                                          "; a comment line",
                                          "",
                                          "CHECKPORT NO MOUSE NO",
                                          "game: handsoff",
                                          "   LEDS = YES",
                                          "# another comment"};
    if (i % 10 == 0) {
        const int file = i / 10;
        return std::string(kLists[file % 10]) + " = media" + std::to_string(file) + (file % 2 ? ".pcx" : ".bin");
    }
    return kOthers[i % 9];
}

void make_folders(benchmark::State& state) {
    g_dir = bench::scratch_folder(state);
    if (g_dir.empty()) return;
    std::string ini;
    for (int i = 0; i < kLines; ++i) ini += config_line(i) + "\r\n";
    for (const bool lower_half : {false, true}) {
        const fs::path folder = g_dir / (lower_half ? "half-lower" : "exact");
        fs::create_directory(folder);
        for (int file = 0; file < kMediaFiles; ++file) write(folder / disk_name(file, lower_half), "x");
        write(folder / "QUIZBELL.INI", ini);
    }
    pc::console_stop_passthrough();
}

// The two folders with the files, made once; the one of the run becomes the current directory
// (the configuration's names are relative).
void prepare(benchmark::State& state, bool lower_half) {
    if (g_dir.empty()) make_folders(state);
    fs::current_path(g_dir / (lower_half ? "half-lower" : "exact"));
}

void BM_LoadConfig10000Lines1000Files(benchmark::State& state) {
    prepare(state, state.range(0) != 0);
    for (auto _ : state) {
        reset_game_settings();
        clear_all_media_lists();
        load_config("QUIZBELL.INI");
    }
    std::ptrdiff_t files = 0;
    for (const MediaList& list : PlayerMedia) files += list.count();
    for (const MediaList* list :
         {&CorrectlyMedia, &IncorrectlyMedia, &UnlockedMedia, &LockedMedia, &WelcomeMedia, &CreditsMedia})
        files += list->count();
    if (ErrorCount != 0 || files != kMediaFiles) state.SkipWithError("the configuration did not load cleanly");
    state.counters["files"] = static_cast<double>(files);
}
BENCHMARK(BM_LoadConfig10000Lines1000Files)->ArgName("half_lower_case")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
