// Replays every input under fixtures/regressions/TARGET/ through the fuzz target TARGET: inputs
// that once crashed or hung a harness, and hand-made hard cases. Run under the sanitizer build
// they show any fault again; here they must at least finish.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_support.h"

namespace {

namespace fs = std::filesystem;

using Runner = void (*)(const std::uint8_t*, std::size_t);

struct Target {
    const char* name;
    Runner run;
};

// Named as in fuzz/CMakeLists.txt; a fixture folder without a runner fails below.
constexpr Target kTargets[] = {
    {"config", qbfuzz::config_input},
    {"pcx", qbfuzz::pcx_input},
    {"gif", qbfuzz::gif_input},
    {"screen_image", qbfuzz::screen_image_input},
    {"console", qbfuzz::console_input},
    {"photo", qbfuzz::photo_input},
    {"picture_check", qbfuzz::picture_check_input},
};

const fs::path kRegressions = fs::path(QB_FIXTURES_DIR) / "regressions";

std::vector<std::uint8_t> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Regression : public ::testing::TestWithParam<Target> {
protected:
    void SetUp() override {
        previous_dir_ = fs::current_path();
        qbfuzz::start_machine();
        qbfuzz::enter_scratch();
        qbfuzz::write_config_media();
    }
    void TearDown() override { fs::current_path(previous_dir_); }

private:
    fs::path previous_dir_;
};

TEST_P(Regression, EveryFixtureRunsToTheEnd) {
    const Target& target = GetParam();
    const fs::path folder = kRegressions / target.name;
    if (!fs::is_directory(folder)) GTEST_SKIP() << "no fixtures for " << target.name;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().string());
        const std::vector<std::uint8_t> bytes = read_bytes(entry.path());
        target.run(bytes.data(), bytes.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Regression, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& param) { return std::string(param.param.name); });

TEST(RegressionFolders, EachNamesAFuzzTarget) {
    for (const fs::directory_entry& entry : fs::directory_iterator(kRegressions)) {
        const std::string name = entry.path().filename().string();
        bool known = false;
        for (const Target& target : kTargets) known = known || name == target.name;
        EXPECT_TRUE(known) << "fixtures/regressions/" << name << " has no fuzz target";
    }
}

}  // namespace
