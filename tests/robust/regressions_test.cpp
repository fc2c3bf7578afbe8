// Replays, through the input function of each fuzz target in fuzz/targets.cmake, its seeds
// (fuzz/corpus/TARGET/) and its regressions (fixtures/regressions/TARGET/: inputs that once crashed
// or hung a harness). Under the sanitizer build they show any such fault again. Here each input must
// give the same result and leave the same display whatever ran before it: a fault the fuzzer finds
// after a million inputs must repeat when its input is run alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "kit/picture_check.h"
#include "kit/picture_types.h"
#include "pc/video.h"

namespace {

namespace fs = std::filesystem;

struct Target {
    const char* name;
    int (*run)(const std::uint8_t*, std::size_t);
};

std::ostream& operator<<(std::ostream& os, const Target& target) { return os << target.name; }

#define QB_FUZZ_TARGET(name) Target{#name, qbfuzz::name##_input},
#define QB_FUZZ_PICTURE_TARGET(name) \
    Target{#name,                    \
           [](const std::uint8_t* data, std::size_t size) { return qbfuzz::picture_type_input(#name, data, size); }},
constexpr Target kTargets[] = {
#include "fuzz_targets.h"
};
#undef QB_FUZZ_PICTURE_TARGET
#undef QB_FUZZ_TARGET

const fs::path kRegressions = fs::path(QB_FIXTURES_DIR) / "regressions";
const fs::path kSeeds = QB_FUZZ_CORPUS_DIR;

// What an input leaves: the call's result, the cursor and the whole display.
struct Outcome {
    int result = 0;
    int cursor_row = 0;
    int cursor_column = 0;
    kittest::Screen screen;
    bool operator==(const Outcome&) const = default;
};

std::vector<fs::path> files_in(const fs::path& folder) {
    std::vector<fs::path> files;
    if (fs::is_directory(folder))
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

class Replay : public ::testing::TestWithParam<Target> {
protected:
    void SetUp() override { previous_dir_ = fs::current_path(); }
    void TearDown() override { fs::current_path(previous_dir_); }

    // The input on a machine reset as the harness resets it, on a cleared screen: what the screen
    // held before is the one thing the harness leaves, as it steers nothing.
    Outcome run(const fs::path& input) {
        qbfuzz::start_machine();
        pc::set_video_mode(pc::text_mode_80());
        const std::vector<std::uint8_t> bytes = kittest::read_bytes(input.string());
        Outcome outcome;
        outcome.result = GetParam().run(bytes.data(), bytes.size());
        outcome.cursor_row = pc::cursor_row();
        outcome.cursor_column = pc::cursor_column();
        outcome.screen = kittest::screen_now();
        return outcome;
    }

private:
    fs::path previous_dir_;
};

TEST_P(Replay, EveryInputGivesTheSameAfterEveryOther) {
    std::vector<fs::path> inputs = files_in(kSeeds / GetParam().name);
    ASSERT_FALSE(inputs.empty()) << "fuzz/corpus/" << GetParam().name << " holds no seeds";
    for (const fs::path& regression : files_in(kRegressions / GetParam().name)) inputs.push_back(regression);

    std::vector<Outcome> first;
    first.reserve(inputs.size());
    for (const fs::path& input : inputs) first.push_back(run(input));
    for (std::size_t i = 0; i < inputs.size(); ++i)
        for (std::size_t before = 0; before < inputs.size(); ++before) {
            SCOPED_TRACE(inputs[i].string() + " after " + inputs[before].filename().string());
            (void)run(inputs[before]);
            const Outcome again = run(inputs[i]);
            ASSERT_EQ(again.result, first[i].result);
            ASSERT_EQ(again.cursor_row, first[i].cursor_row);
            ASSERT_EQ(again.cursor_column, first[i].cursor_column);
            ASSERT_EQ(again.screen.mode, first[i].screen.mode);
            ASSERT_TRUE(again.screen == first[i].screen) << "the display differs";
        }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Replay, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& param) { return std::string(param.param.name); });

bool is_target(const std::string& name) {
    return std::any_of(std::begin(kTargets), std::end(kTargets),
                       [&](const Target& target) { return name == target.name; });
}

// fuzz/targets.cmake finds the picture types' targets by reading the table's source: a row it
// missed would go unfuzzed, and one it made up would abort its harness.
TEST(PictureTypes, EachRowsFuzzTargetIsBuiltAndEachPictureTargetIsARow) {
    for (const KitPictureType& type : kit_picture_types())
        EXPECT_TRUE(is_target(type.fuzz_target)) << type.fuzz_target << " is not among fuzz/targets.cmake's targets";
    const std::vector<std::string> picture_targets = {
#define QB_FUZZ_TARGET(name)
#define QB_FUZZ_PICTURE_TARGET(name) #name,
#include "fuzz_targets.h"
#undef QB_FUZZ_PICTURE_TARGET
#undef QB_FUZZ_TARGET
    };
    EXPECT_EQ(picture_targets.size(), kit_picture_types().size());
}

TEST(RegressionFolders, EachNamesAFuzzTarget) {
    for (const fs::path& folder : files_in(kRegressions)) {
        const std::string name = folder.filename().string();
        EXPECT_TRUE(is_target(name)) << "fixtures/regressions/" << name << " has no fuzz target";
    }
}

}  // namespace
