// The press record's file: where it goes by default, its name, appending to a file that is named,
// never overwriting, and what is said when it cannot be written.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "frontend/record/press_record.h"
#include "support/program_run.h"

namespace {

std::string read(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Sets an environment variable for one test, and puts it back after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class PressRecordTest : public ::testing::Test {
protected:
    void TearDown() override { record::close_file(); }
    qbtest::TempDir dir_;
};

TEST_F(PressRecordTest, TheDefaultFolderFollowsTheXdgRule) {
    {
        ScopedEnv state("XDG_STATE_HOME", "/srv/state");
        ScopedEnv home("HOME", "/home/host");
        EXPECT_EQ(record::default_dir(), "/srv/state/quizbell/records");
    }
    {
        ScopedEnv state("XDG_STATE_HOME", "relative/state");  // to be ignored
        ScopedEnv home("HOME", "/home/host");
        EXPECT_EQ(record::default_dir(), "/home/host/.local/state/quizbell/records");
    }
    {
        ScopedEnv state("XDG_STATE_HOME", nullptr);
        ScopedEnv home("HOME", nullptr);
        EXPECT_EQ(record::default_dir(), "");
    }
}

TEST_F(PressRecordTest, AFileIsNamedByItsStartTime) {
    ScopedEnv zone("TZ", "UTC");
    tzset();
    EXPECT_EQ(record::file_name(1767603600, 1), "2026-01-05_09-00-00.jsonl");
    EXPECT_EQ(record::file_name(1767603600, 3), "2026-01-05_09-00-00-3.jsonl");
}

TEST_F(PressRecordTest, EachRunGetsANewFileInAPrivateFolder) {
    ScopedEnv state("XDG_STATE_HOME", dir_.path().c_str());
    std::string message;
    ASSERT_EQ(record::open_file(cli::Options{}, true, message), record::Open::Opened) << message;
    const std::string first = record::file_path();
    record::write_line("{\"event\":\"end\"}");
    ASSERT_EQ(record::open_file(cli::Options{}, true, message), record::Open::Opened) << message;
    const std::string second = record::file_path();
    EXPECT_NE(first, second);  // the same second: another name, the first file left alone
    EXPECT_EQ(read(first), "{\"event\":\"end\"}\n");
    struct stat st {};
    ASSERT_EQ(::stat((dir_.path() / "quizbell").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(PressRecordTest, ANamedFileIsAppendedToAndEachLineIsThereAtOnce) {
    dir_.write("show.jsonl", "{\"event\":\"end\",\"status\":0}\n");
    cli::Options options;
    options.record_path = (dir_.path() / "show.jsonl").string();
    std::string message;
    ASSERT_EQ(record::open_file(options, true, message), record::Open::Opened);
    record::write_line("{\"event\":\"question\"}");
    // Flushed line by line: a crash now would lose nothing.
    EXPECT_EQ(read(options.record_path), "{\"event\":\"end\",\"status\":0}\n{\"event\":\"question\"}\n");
}

TEST_F(PressRecordTest, TheOpeningLineComesFirstAndALineLeftHalfWrittenIsEndedFirst) {
    // A run killed while it wrote a line: the next run's lines must not be joined to it.
    dir_.write("show.jsonl", "{\"event\":\"question\"}\n{\"event\":\"sco");
    cli::Options options;
    options.record_path = (dir_.path() / "show.jsonl").string();
    record::set_opening_line("{\"event\":\"quiz\"}");
    std::string message;
    ASSERT_EQ(record::open_file(options, true, message), record::Open::Opened);
    record::write_line("{\"event\":\"owner\"}");
    record::set_opening_line("");
    EXPECT_EQ(read(options.record_path),
              "{\"event\":\"question\"}\n{\"event\":\"sco\n{\"event\":\"quiz\"}\n{\"event\":\"owner\"}\n");
}

TEST_F(PressRecordTest, WithoutADefaultPlaceOnlyANamedFileIsWritten) {
    ScopedEnv state("XDG_STATE_HOME", dir_.path().c_str());
    std::string message;
    EXPECT_EQ(record::open_file(cli::Options{}, false, message), record::Open::Off);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "quizbell"));
}

TEST_F(PressRecordTest, NoRecordWritesNothingAndAnUnwritableFileIsSaid) {
    cli::Options off;
    off.no_record = true;
    std::string message;
    EXPECT_EQ(record::open_file(off, true, message), record::Open::Off);
    EXPECT_FALSE(record::is_open());
    record::write_line("{}");  // nothing to write to: nothing happens

    cli::Options bad;
    bad.record_path = (dir_.path() / "no-such-folder" / "show.jsonl").string();
    EXPECT_EQ(record::open_file(bad, true, message), record::Open::Failed);
    EXPECT_EQ(message, "cannot write the press record '" + bad.record_path + "': No such file or directory");
}

// A file that stops taking lines (a file size limit stands for a full disk here: the system
// refuses the write the same way, part of a line first) and takes them again later.
TEST_F(PressRecordTest, AFileThatStopsTakingLinesKeepsWholeLinesAndSaysSoOnce) {
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    std::signal(SIGXFSZ, SIG_IGN);  // the refused write fails with EFBIG instead of ending the process
    cli::Options options;
    options.record_path = (dir_.path() / "show.jsonl").string();
    std::string message;
    ASSERT_EQ(record::open_file(options, false, message), record::Open::Opened) << message;
    const std::string line = R"({"event":"press","t_us":12345678,"slot":0,"button":0,"line":1})";
    rlimit small = old;
    small.rlim_cur = 1000;  // room for 15 lines and part of the 16th
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 40; ++i) record::write_line(line);
    EXPECT_EQ(record::stopped_note().rfind("the press record stopped at ", 0), 0u) << record::stopped_note();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);  // room again
    record::write_line(R"({"event":"end","t_us":2,"status":0})");
    record::close_file();
    const std::string err = testing::internal::GetCapturedStderr();
    std::signal(SIGXFSZ, SIG_DFL);

    std::string expected;
    for (int i = 0; i < 15; ++i) expected += line + "\n";
    expected += "{\"event\":\"end\",\"t_us\":2,\"status\":0}\n";
    EXPECT_EQ(read(options.record_path), expected);
    const std::string said = "quizbell: " + record::stopped_note() + " (" + options.record_path + ")";
    EXPECT_EQ(err.find(said), 0u) << err;
    EXPECT_EQ(err.find("quizbell:", 1), std::string::npos) << err;  // once
    EXPECT_NE(record::stopped_note().find(": File too large"), std::string::npos);
    EXPECT_EQ(record::exit_status_after(0), record::kStoppedStatus);
    EXPECT_EQ(record::exit_status_after(130), 130);  // a signal's status says more
}

// A FIFO nobody reads would hold every writer once its pipe is full; devices and sockets keep
// nothing. Refused at once, as an unwritable file is.
TEST_F(PressRecordTest, ANameThatIsNoRegularFileIsRefused) {
    const std::string fifo = (dir_.path() / "fifo.jsonl").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/full"), std::string("/dev/null")}) {
        cli::Options options;
        options.record_path = path;
        std::string message;
        EXPECT_EQ(record::open_file(options, false, message), record::Open::Failed) << path;
        EXPECT_EQ(message, "cannot write the press record '" + path + "': not a regular file");
        EXPECT_FALSE(record::is_open());
    }
}

}  // namespace
