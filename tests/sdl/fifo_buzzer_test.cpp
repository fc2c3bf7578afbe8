// A FIFO buzzer (QUIZBELL_INPUT_DIR) through the whole host in-process: the input thread, the
// merge, the device table and the game port; plugged in, pressed, and taken away held.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "frontend/sdl/buzzers.h"
#include "frontend/sources/monotonic_clock.h"
#include "frontend/sources/source.h"
#include "pc/game_port.h"
#include "pc/platform.h"
#include "sdl/boot_for_test.h"
#include "support/button_report.h"
#include "support/program_run.h"

namespace {

class FifoBuzzer : public ::testing::Test {
protected:
    void SetUp() override { sdltest::boot_for_test(dir_.path()); }
    void TearDown() override {
        if (fd_ >= 0) ::close(fd_);
        pc::platform::shutdown();
    }

    std::string node() const { return (dir_.path() / "event0").string(); }

    void plug_in() {
        ASSERT_EQ(::mkfifo(node().c_str(), 0600), 0);
        for (int tries = 0; tries < 200 && !sources::reads_path(node()); ++tries) ::usleep(5000);
        fd_ = ::open(node().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fd_, 0);
    }

    void press(int button, bool down) const {
        const auto events = qbtest::button_report(button, down, sources::monotonic_us());
        ASSERT_EQ(::write(fd_, events.data(), sizeof events), static_cast<ssize_t>(sizeof events));
    }

    static std::vector<int> samples(int n) {
        sdl::buzzers_settle();
        std::vector<int> out;
        out.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) out.push_back(pc::game_port_read_tick());
        return out;
    }

    qbtest::TempDir dir_;
    int fd_ = -1;
};

TEST_F(FifoBuzzer, PlugPressAndUnplugWhileHeld) {
    EXPECT_EQ(samples(1), std::vector<int>{0xFF});  // nothing attached
    plug_in();
    EXPECT_EQ(samples(1), std::vector<int>{0xF0});  // attached, all up
    // One 20-button set: its red buttons 0, 5, 10, 15 are buzzers 1-4; the others are nothing.
    press(5, true);
    press(1, true);
    EXPECT_EQ(samples(2), (std::vector<int>{0xE0, 0xE0}));
    ::close(fd_);
    fd_ = -1;
    ASSERT_EQ(::unlink(node().c_str()), 0);
    for (int tries = 0; tries < 200 && sources::reads_path(node()); ++tries) ::usleep(5000);
    EXPECT_EQ(samples(2), (std::vector<int>{0xFF, 0xFF}));  // let go, and no device
}

}  // namespace
