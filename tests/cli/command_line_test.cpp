// The command line: every option read into the options, the mistakes refused, and the quiz folder
// used by the real program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "support/program_run.h"

namespace {

using cli::CommandLineResult;
using cli::Options;

const cli::CommandLineShape kReal{"quizbell", {{"[QUIZ_DIR]", "the quiz"}}};
const cli::CommandLineShape kScripted{"quizbell-scripted", {{"SCRIPT", "s"}, {"LOG", "l"}}};

CommandLineResult parse(const cli::CommandLineShape& shape, std::vector<std::string> args, Options& out) {
    args.insert(args.begin(), shape.program);
    std::vector<const char*> argv;
    argv.reserve(args.size());
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const CommandLineResult result = cli::parse_command_line(static_cast<int>(argv.size()), argv.data(), shape, out);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return result;
}

std::string absolute(const std::string& path) { return std::filesystem::absolute(path).string(); }

struct Accepted {
    const char* name;
    std::vector<std::string> args;
    std::function<bool(const Options&)> holds;
};
void PrintTo(const Accepted& row, std::ostream* os) { *os << row.name; }

class AcceptedLine : public testing::TestWithParam<Accepted> {};

TEST_P(AcceptedLine, FillsTheOptions) {
    Options out;
    ASSERT_EQ(parse(kReal, GetParam().args, out), CommandLineResult::Run);
    EXPECT_TRUE(GetParam().holds(out));
}

INSTANTIATE_TEST_SUITE_P(
    Options, AcceptedLine,
    testing::Values(
        Accepted{"Nothing",
                 {},
                 [](const Options& o) {
                     return o.quiz_dir.empty() && !o.windowed && o.record_path.empty() && !o.no_record &&
                            o.tie_window_ms == 0 && o.min_tone_ms == 300 && o.display == -1 && o.host_display == -1 &&
                            !o.check && !o.wide && o.sounds_dir.empty();
                 }},
        Accepted{"QuizDir", {"quiz"}, [](const Options& o) { return o.quiz_dir == "quiz"; }},
        Accepted{"Windowed", {"--windowed"}, [](const Options& o) { return o.windowed; }},
        Accepted{"Wide", {"--wide"}, [](const Options& o) { return o.wide && !o.windowed; }},
        Accepted{"FlagsInARow",
                 {"--windowed", "--wide", "--host-window", "--check"},
                 [](const Options& o) { return o.windowed && o.wide && o.host_window && o.check; }},
        Accepted{"RecordMadeAbsolute",
                 {"--record", "show.jsonl"},
                 [](const Options& o) { return o.record_path == absolute("show.jsonl"); }},
        Accepted{"NoRecord", {"--no-record"}, [](const Options& o) { return o.no_record; }},
        Accepted{"TieWindow", {"--tie-window", "3"}, [](const Options& o) { return o.tie_window_ms == 3; }},
        Accepted{"Displays",
                 {"--display", "1", "--host-display", "0"},
                 [](const Options& o) { return o.display == 1 && o.host_display == 0; }},
        Accepted{"HostWindow", {"--host-window"}, [](const Options& o) { return o.host_window; }},
        Accepted{"NoHostWindow", {"--no-host-window"}, [](const Options& o) { return o.no_host_window; }},
        Accepted{"MinToneZero", {"--min-tone-ms", "0"}, [](const Options& o) { return o.min_tone_ms == 0; }},
        Accepted{"CheckWithDir", {"--check", "demo"}, [](const Options& o) { return o.check && o.quiz_dir == "demo"; }},
        Accepted{"TestBuzzers", {"--test-buzzers"}, [](const Options& o) { return o.test_buzzers; }},
        Accepted{"CheckFollowedByOptions",
                 {"--check", "--windowed", "--no-record", "--min-tone-ms", "5"},
                 [](const Options& o) { return o.check && o.windowed && o.no_record && o.min_tone_ms == 5; }},
        Accepted{"SoundsMadeAbsolute",
                 {"--check", "--sounds", "night/sounds"},
                 [](const Options& o) { return o.check && o.sounds_dir == absolute("night/sounds"); }},
        Accepted{"ValueBeginningWithDashesWrittenWithEquals",
                 {"--record=--check"},
                 [](const Options& o) { return o.record_path == absolute("--check") && !o.check; }},
        Accepted{"FlagsFollowedByOptions",
                 {"--windowed", "--host-window", "--phones", "8080", "--no-record"},
                 [](const Options& o) { return o.windowed && o.host_window && o.phones == "8080" && o.no_record; }},
        Accepted{"PhonesPortOnly", {"--phones", "8080"}, [](const Options& o) { return o.phones == "8080"; }},
        Accepted{"PhonesOnAnAddress",
                 {"--phones", "127.0.0.1:65535"},
                 [](const Options& o) { return o.phones == "127.0.0.1:65535"; }},
        Accepted{"ResumeExisting",
                 {"--resume", "/dev/null"},
                 [](const Options& o) { return o.resume_path == "/dev/null" && !o.resume_last; }},
        Accepted{"ResumeLast",
                 {"--resume", "last"},
                 [](const Options& o) { return o.resume_last && o.resume_path.empty(); }}),
    [](const testing::TestParamInfo<Accepted>& row) { return std::string(row.param.name); });

// "last" is the word even where a file of that name is there; ./last is the file.
TEST(ResumeLast, IsTheWordAndDotSlashLastTheFile) {
    const qbtest::WorkDir dir;
    dir.write("last", "{}\n");
    Options out;
    ASSERT_EQ(parse(kReal, {"--resume", "last"}, out), CommandLineResult::Run);
    EXPECT_TRUE(out.resume_last);
    EXPECT_TRUE(out.resume_path.empty());
    ASSERT_EQ(parse(kReal, {"--resume", "./last"}, out), CommandLineResult::Run);
    EXPECT_FALSE(out.resume_last);
    EXPECT_EQ(out.resume_path, absolute("./last"));
}

struct Refused {
    const char* name;
    std::vector<std::string> args;
};
void PrintTo(const Refused& row, std::ostream* os) { *os << row.name; }

class RefusedLine : public testing::TestWithParam<Refused> {};

TEST_P(RefusedLine, IsAnErrorWithTheUsage) {
    std::vector<std::string> args = GetParam().args;
    args.insert(args.begin(), "quizbell");
    std::vector<const char*> argv;
    argv.reserve(args.size());
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    Options out;
    testing::internal::CaptureStderr();
    const CommandLineResult result = cli::parse_command_line(static_cast<int>(argv.size()), argv.data(), kReal, out);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, CommandLineResult::Error);
    ASSERT_EQ(err.rfind("quizbell: ", 0), 0u) << err;
    EXPECT_NE(err.find("\nQuizBell - the quiz show buzzer system\nUsage: quizbell [OPTIONS] [QUIZ_DIR]"),
              std::string::npos)
        << err;
}

INSTANTIATE_TEST_SUITE_P(Mistakes, RefusedLine,
                         testing::Values(Refused{"UnknownOption", {"--bogus"}}, Refused{"TwoQuizDirs", {"a", "b"}},
                                         Refused{"ValueMissing", {"--record"}},
                                         Refused{"NotANumber", {"--tie-window", "soon"}},
                                         Refused{"TieWindowTooLong", {"--tie-window", "5000"}},
                                         Refused{"NegativeToneLength", {"--min-tone-ms", "-1"}},
                                         Refused{"RecordAndNoRecord", {"--record", "x", "--no-record"}},
                                         Refused{"HostWindowBothWays", {"--host-window", "--no-host-window"}},
                                         Refused{"CheckAndTestBuzzers", {"--check", "--test-buzzers"}},
                                         Refused{"ResumeFromNothing", {"--resume", "/nonexistent/record.jsonl"}},
                                         Refused{"RecordFollowedByAnOption", {"--record", "--check"}},
                                         Refused{"ResumeFollowedByAnOption", {"--resume", "--windowed"}},
                                         Refused{"NumberFollowedByAnOption", {"--tie-window", "--check", "3"}},
                                         Refused{"ResumeFromAFolder", {"--resume", "/"}},
                                         Refused{"PhonesPortZero", {"--phones", "0"}},
                                         Refused{"PhonesPortTooHigh", {"--phones", "127.0.0.1:65536"}},
                                         Refused{"PhonesNoPort", {"--phones", "127.0.0.1"}},
                                         Refused{"PhonesEmptyAddress", {"--phones", ":8080"}},
                                         Refused{"PhonesLongPort", {"--phones", "000008080"}}),
                         [](const testing::TestParamInfo<Refused>& row) { return std::string(row.param.name); });

// What is wrong with a --resume file is said in the system's words: a loop is not a missing file.
TEST(CommandLine, ASymbolicLinkLoopToResumeFromIsSaidToBeOne) {
    const qbtest::TempDir dir;
    const std::string loop = (dir.path() / "loop.jsonl").string();
    ASSERT_EQ(::symlink(loop.c_str(), loop.c_str()), 0);
    const char* argv[] = {"quizbell", "--resume", loop.c_str()};
    Options out;
    testing::internal::CaptureStderr();
    EXPECT_EQ(cli::parse_command_line(3, argv, kReal, out), CommandLineResult::Error);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot read " + loop + ": Too many levels of symbolic links"), std::string::npos) << err;
    EXPECT_EQ(err.find("does not exist"), std::string::npos) << err;
}

TEST(CommandLine, HelpAndVersionAnswerOnStdout) {
    for (const char* flag : {"--help", "-h", "--version"}) {
        const char* argv[] = {"quizbell", flag};
        Options out;
        testing::internal::CaptureStdout();
        EXPECT_EQ(cli::parse_command_line(2, argv, kReal, out), CommandLineResult::Exit) << flag;
        const std::string said = testing::internal::GetCapturedStdout();
        if (std::string(flag) == "--version")
            EXPECT_EQ(said, "quizbell 1.1\n");
        else
            EXPECT_NE(said.find("--min-tone-ms"), std::string::npos);
    }
}

TEST(CommandLine, ScriptedFrontendTakesItsTwoFilesAfterTheOptions) {
    Options out;
    ASSERT_EQ(parse(kScripted, {"--min-tone-ms", "0", "in.script", "out.log"}, out), CommandLineResult::Run);
    EXPECT_EQ(out.positionals, (std::vector<std::string>{"in.script", "out.log"}));
    EXPECT_TRUE(out.quiz_dir.empty());
    EXPECT_EQ(parse(kScripted, {"in.script"}, out), CommandLineResult::Error);
}

// The real program, run with the folder named: the same messages as run inside it, media names
// looked up there.
TEST(QuizDir, ReadsTheQuizOfThatFolder) {
    qbtest::TempDir dir;
    dir.write("quiz/QUIZBELL.INI", "CHECKPORT = NO\r\nMOUSE = NO\r\nPLAYER 1 = A.BIN, B.BIN\r\n");
    dir.write("quiz/a.bin", std::string(4000, 'x'));
    const qbtest::RunResult inside = qbtest::run_in(dir.path() / "quiz", qbtest::executable("QB_SDL"));
    const qbtest::RunResult named = qbtest::run_in(dir.path(), qbtest::executable("QB_SDL"), {"quiz"});
    EXPECT_EQ(named.out, inside.out);
    EXPECT_EQ(named.status, inside.status);
    EXPECT_NE(named.out.find("File not found: 'B.BIN'"), std::string::npos) << named.out;
    EXPECT_EQ(named.out.find("'A.BIN'"), std::string::npos) << named.out;
}

TEST(QuizDir, AFolderThatIsNotThereIsACommandLineMistake) {
    qbtest::TempDir dir;
    const qbtest::RunResult r = qbtest::run_in(dir.path(), qbtest::executable("QB_SDL"), {"nowhere"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");  // not even the banner
}

}  // namespace
