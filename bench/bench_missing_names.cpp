// load_config of a QUIZBELL.INI that names 2,000 files missing from a folder of 50,000: every
// name is looked up case-insensitively in the folder and found in none of its entries. The folder
// is read once, on the first lookup; a miss after that costs no new reading while the folder is
// unchanged. "FirstLoad" is the program's own case (one load, the reading of the folder
// included); "LaterLoads" repeat the load on the folder already read. Goal: under 1 s a load.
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

constexpr int kFolderFiles = 50000;
constexpr int kMissingNames = 2000;

fs::path g_dir;

void make_folder(benchmark::State& state) {
    g_dir = bench::scratch_folder(state);
    if (g_dir.empty()) return;
    for (int i = 0; i < kFolderFiles; ++i) std::ofstream(g_dir / ("picture" + std::to_string(i) + ".pcx")) << 'x';
    std::ofstream ini(g_dir / "QUIZBELL.INI", std::ios::binary);
    for (int i = 0; i < kMissingNames; ++i) ini << "WELCOME = GONE" << i << ".PCX\r\n";
    pc::console_stop_passthrough();
}

void load_missing_names(benchmark::State& state) {
    if (g_dir.empty()) make_folder(state);
    fs::current_path(g_dir);
    for (auto _ : state) {
        reset_game_settings();
        clear_all_media_lists();
        load_config("QUIZBELL.INI");
    }
    if (ErrorCount != kMissingNames || !WelcomeMedia.is_empty())
        state.SkipWithError("every name should have been missing");
    state.counters["missing"] = ErrorCount;
}

// Registered first, so it runs first and reads the folder.
void BM_Load2000MissingNamesIn50000Files_FirstLoad(benchmark::State& state) { load_missing_names(state); }
BENCHMARK(BM_Load2000MissingNamesIn50000Files_FirstLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Load2000MissingNamesIn50000Files_LaterLoads(benchmark::State& state) { load_missing_names(state); }
BENCHMARK(BM_Load2000MissingNamesIn50000Files_LaterLoads)->Unit(benchmark::kMillisecond);

}  // namespace
