// The real program ends through its exit routines within one second of a stop signal in the
// phases that need no display: while it loads a configuration that takes seconds to read, and
// while it is blocked writing to a stdout nobody reads. The signal goes to the process, or to one
// of its other threads (the kernel may hand a process's signal to any thread). The phases with a
// window are in tests/desktop/special_files_test.sh.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "support/program_run.h"
#include "support/stop_run.h"

namespace {

constexpr double kStopLimitMs = 1000;
constexpr int kExitStatusBase = 128;

// About a million names of one existing file: several seconds of loading.
std::string big_configuration() {
    std::string line = "PLAYER 1 =";
    for (int i = 0; i < 40; ++i) line += " A.BIN";
    line += "\r\n";
    std::string ini = "CHECKPORT = NO\r\nMOUSE = NO\r\n";
    ini.reserve(ini.size() + line.size() * 25000);
    for (int i = 0; i < 25000; ++i) ini += line;
    return ini;
}

// Thousands of names that do not exist: more "File not found" lines than a pipe holds.
std::string noisy_configuration() {
    std::string ini = "CHECKPORT = NO\r\nMOUSE = NO\r\n";
    for (int i = 0; i < 5000; ++i) ini += "WELCOME = MISSING" + std::to_string(i) + ".BIN\r\n";
    return ini;
}

// Output just past what a pipe holds (64 KiB), then a long silent load: when the stop comes, the
// pipe is full and stdout still holds a part-filled buffer, which the end must not wait to write.
std::string output_beyond_a_full_pipe() {
    constexpr std::size_t kPipeBytes = 65536;
    constexpr std::size_t kPastTheFullPipe = 2000;  // well inside stdio's 4 KiB buffer
    std::string ini = "CHECKPORT = NO\r\nMOUSE = NO\r\n";
    std::size_t printed = 0;
    for (int i = 0; printed < kPipeBytes + kPastTheFullPipe; ++i) {
        const std::string name = "MISSING" + std::to_string(i) + ".BIN";
        ini += "WELCOME = " + name + "\r\n";
        printed += std::string("File not found: '" + name + "'\r\n").size();
    }
    return ini + big_configuration();
}

struct StopCase {
    const char* name;
    std::string (*configuration)();
    bool read_stdout;
    int signal_number;
    bool to_other_thread;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopSignal : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopSignal, EndsTheProgramWithinASecond) {
    const StopCase& c = GetParam();
    qbtest::TempDir dir;
    dir.write("QUIZBELL.INI", c.configuration());
    dir.write("A.BIN", std::string(4000, 'a'));

    qbtest::StopPlan plan;
    plan.signal_after_ms = 500;
    plan.signal_number = c.signal_number;
    plan.to_other_thread = c.to_other_thread;
    plan.read_stdout = c.read_stdout;
    const qbtest::StopResult r = qbtest::run_and_stop(dir.path(), qbtest::executable("QB_SDL"), plan);

    ASSERT_FALSE(r.ended_before_signal) << "the phase ended before the signal came: make it longer";
    ASSERT_GE(r.end_ms, 0) << "still running " << plan.limit_ms << " ms after the signal";
    EXPECT_LT(r.end_ms, kStopLimitMs);
    EXPECT_EQ(r.status, kExitStatusBase + c.signal_number) << "ended through the exit routines";
    if (c.read_stdout) {
        EXPECT_TRUE(r.out.starts_with("QuizBell")) << "the banner was not lost";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Phases, StopSignal,
    ::testing::Values(StopCase{"LoadingABigConfiguration", big_configuration, true, SIGTERM, false},
                      StopCase{"LoadingABigConfigurationInterrupt", big_configuration, true, SIGINT, false},
                      StopCase{"LoadingABigConfigurationHangUp", big_configuration, true, SIGHUP, false},
                      StopCase{"LoadingSignalledOnAnotherThread", big_configuration, true, SIGTERM, true},
                      StopCase{"BlockedWritingToAFullPipe", noisy_configuration, false, SIGTERM, false},
                      StopCase{"BlockedWritingSignalledOnAnotherThread", noisy_configuration, false, SIGTERM, true},
                      StopCase{"LoadingWithAFullPipeAndOutputPending", output_beyond_a_full_pipe, false, SIGTERM,
                               false}),
    [](const ::testing::TestParamInfo<StopCase>& p) { return std::string(p.param.name); });

}  // namespace
