// The press record's file: where it goes by default, its name, appending to a file that is named,
// never overwriting, and what is said when it cannot be written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "frontend/sdl/press_record.h"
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
        if (value != nullptr) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class PressRecordTest : public ::testing::Test {
protected:
    void TearDown() override { sdl::record_close(); }
    qbtest::TempDir dir_;
};

TEST_F(PressRecordTest, TheDefaultFolderFollowsTheXdgRule) {
    {
        ScopedEnv state("XDG_STATE_HOME", "/srv/state");
        ScopedEnv home("HOME", "/home/host");
        EXPECT_EQ(sdl::default_record_dir(), "/srv/state/quizbell/records");
    }
    {
        ScopedEnv state("XDG_STATE_HOME", "relative/state");  // to be ignored
        ScopedEnv home("HOME", "/home/host");
        EXPECT_EQ(sdl::default_record_dir(), "/home/host/.local/state/quizbell/records");
    }
    {
        ScopedEnv state("XDG_STATE_HOME", nullptr);
        ScopedEnv home("HOME", nullptr);
        EXPECT_EQ(sdl::default_record_dir(), "");
    }
}

TEST_F(PressRecordTest, AFileIsNamedByItsStartTime) {
    ScopedEnv zone("TZ", "UTC");
    tzset();
    EXPECT_EQ(sdl::record_file_name(1767603600, 1), "2026-01-05_09-00-00.jsonl");
    EXPECT_EQ(sdl::record_file_name(1767603600, 3), "2026-01-05_09-00-00-3.jsonl");
}

TEST_F(PressRecordTest, EachRunGetsANewFileInAPrivateFolder) {
    ScopedEnv state("XDG_STATE_HOME", dir_.path().c_str());
    std::string message;
    ASSERT_EQ(sdl::record_open(pc::Options{}, message), sdl::RecordOpen::Opened) << message;
    const std::string first = sdl::record_path();
    sdl::record_line("{\"event\":\"end\"}");
    ASSERT_EQ(sdl::record_open(pc::Options{}, message), sdl::RecordOpen::Opened) << message;
    const std::string second = sdl::record_path();
    EXPECT_NE(first, second);  // the same second: another name, the first file left alone
    EXPECT_EQ(read(first), "{\"event\":\"end\"}\n");
    struct stat st {};
    ASSERT_EQ(::stat((dir_.path() / "quizbell").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(PressRecordTest, ANamedFileIsAppendedToAndEachLineIsThereAtOnce) {
    dir_.write("show.jsonl", "{\"event\":\"end\",\"status\":0}\n");
    pc::Options options;
    options.record_path = (dir_.path() / "show.jsonl").string();
    std::string message;
    ASSERT_EQ(sdl::record_open(options, message), sdl::RecordOpen::Opened);
    sdl::record_line("{\"event\":\"question\"}");
    // Flushed line by line: a crash now would lose nothing.
    EXPECT_EQ(read(options.record_path), "{\"event\":\"end\",\"status\":0}\n{\"event\":\"question\"}\n");
}

TEST_F(PressRecordTest, NoRecordWritesNothingAndAnUnwritableFileIsSaid) {
    pc::Options off;
    off.no_record = true;
    std::string message;
    EXPECT_EQ(sdl::record_open(off, message), sdl::RecordOpen::Off);
    EXPECT_FALSE(sdl::record_is_open());
    sdl::record_line("{}");  // nothing to write to: nothing happens

    pc::Options bad;
    bad.record_path = (dir_.path() / "no-such-folder" / "show.jsonl").string();
    EXPECT_EQ(sdl::record_open(bad, message), sdl::RecordOpen::Failed);
    EXPECT_EQ(message, "cannot write the press record '" + bad.record_path + "': No such file or directory");
}

}  // namespace
