// Names that are not regular files: a FIFO, a character device (a link to /dev/zero), a socket,
// a directory and a dangling link, as QUIZBELL.INI and as each kind of media file, at start-up
// (the real program: a clear refusal, never a hang) and put in place of a media file after
// start-up accepted it (show_file: nothing shown, nothing blocks). The real program's endings by
// SIGTERM while such files are shown are in tests/desktop/special_files_test.sh.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "frontend/script/virtual_machine.h"
#include "kit/kit.h"
#include "media/media_list.h"
#include "media/show_file.h"
#include "pc/console_out.h"
#include "pc/video.h"
#include "support/program_run.h"
#include "support/stop_run.h"
#include "support/text_rows.h"

namespace {

namespace fs = std::filesystem;

enum class Kind { Fifo, CharDevice, Socket, Directory, DanglingLink };

const char* kind_name(Kind kind) {
    switch (kind) {
        case Kind::Fifo: return "Fifo";
        case Kind::CharDevice: return "CharDevice";
        case Kind::Socket: return "Socket";
        case Kind::Directory: return "Directory";
        case Kind::DanglingLink: return "DanglingLink";
    }
    return "?";
}

// Puts a file of the kind at path (nothing may be there).
void make_special(Kind kind, const fs::path& path) {
    switch (kind) {
        case Kind::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << std::strerror(errno); break;
        case Kind::CharDevice: fs::create_symlink("/dev/zero", path); break;
        case Kind::Socket: {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            ASSERT_LT(path.string().size(), sizeof address.sun_path);
            std::strcpy(address.sun_path, path.c_str());
            ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
                << std::strerror(errno);
            ::close(fd);  // the socket file stays
            break;
        }
        case Kind::Directory: fs::create_directory(path); break;
        case Kind::DanglingLink: fs::create_symlink(path.parent_path() / "nowhere", path); break;
    }
}

void PrintTo(Kind kind, std::ostream* os) { *os << kind_name(kind); }

constexpr Kind kKinds[] = {Kind::Fifo, Kind::CharDevice, Kind::Socket, Kind::Directory, Kind::DanglingLink};
const std::vector<std::string> kMediaNames = {"SHOW.PCX", "SHOW.GIF", "SHOW.BIN", "SHOW.BSV", "SHOW.ANS", "SHOW.ASC"};
const std::string kConfigName = "QUIZBELL.INI";

using qbtest::after_banner;

// --- At start-up: the real program, in a directory of its own.

using StartupCase = std::tuple<Kind, std::string>;  // the kind, and the name it takes

class AtStartup : public ::testing::TestWithParam<StartupCase> {};

TEST_P(AtStartup, IsRefusedAndTheProgramEndsByItself) {
    const auto [kind, name] = GetParam();
    qbtest::TempDir dir;
    const bool as_config = name == kConfigName;
    if (!as_config) {
        dir.write("OK.BIN", std::string(4000, 'x'));
        dir.write(kConfigName,
                  std::string("CHECKPORT = NO\r\nMOUSE = NO\r\nPLAYER 1 = OK.BIN\r\nWELCOME = ") + name + "\r\n");
    }
    make_special(kind, dir.path() / name);

    qbtest::StopPlan plan;
    plan.signal_after_ms = 3000;  // never due: start-up refuses at once
    const qbtest::StopResult r = qbtest::run_and_stop(dir.path(), qbtest::executable("QB_SDL"), plan);
    ASSERT_TRUE(r.ended_before_signal) << "still running 3 s after the start; ended " << r.end_ms
                                       << " ms after SIGTERM";
    EXPECT_EQ(r.status, 1);

    std::string expected;
    if (!as_config)
        expected = std::string("File not found: '") + name + "'\r\nQUIZBELL Detected (1) Errors\r\n";
    else if (kind == Kind::Directory)
        expected = "Error reading QUIZBELL.INI:  Unknown error code 21.\r\n";
    else if (kind == Kind::DanglingLink)
        expected = "Error reading QUIZBELL.INI:  File or path not found.\r\n\r\n";
    else
        expected = "Error reading QUIZBELL.INI:  Access denied.\r\n\r\n";
    // Without its configuration the program also tests for a game port, which this machine may
    // or may not have: only the reader's message is certain.
    if (as_config)
        EXPECT_TRUE(after_banner(r.out).starts_with(expected)) << r.out;
    else
        EXPECT_EQ(after_banner(r.out), expected);
}

std::vector<std::string> startup_names() {
    std::vector<std::string> names = {kConfigName};
    names.insert(names.end(), kMediaNames.begin(), kMediaNames.end());
    return names;
}

std::string case_name(Kind kind, const std::string& name) {
    std::string text = std::string(kind_name(kind)) + "_As_" + name;
    for (char& c : text)
        if (c == '.') c = '_';
    return text;
}

INSTANTIATE_TEST_SUITE_P(Special, AtStartup,
                         ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::ValuesIn(startup_names())),
                         [](const ::testing::TestParamInfo<StartupCase>& p) {
                             return case_name(std::get<0>(p.param), std::get<1>(p.param));
                         });

// --- Put in place of a media file after start-up accepted it: in process, on the scripted machine.

using ReplacedCase = std::tuple<Kind, std::string>;

class ReplacedMidGame : public ::testing::TestWithParam<ReplacedCase> {
protected:
    void SetUp() override {
        pc::console_stop_passthrough();
        script::reset();
        kit_reset_state();
        kit_svga_init(1);
        clear_all_media_lists();
        pc::set_video_mode(pc::text_mode_80());
        // A show that blocks ends the test binary here instead of hanging it.
        ::alarm(20);
    }
    void TearDown() override {
        ::alarm(0);
        clear_all_media_lists();
    }

    qbtest::WorkDir dir_;
};

TEST_P(ReplacedMidGame, ShowsNothingAndReturns) {
    const auto& [kind, name_text] = GetParam();
    const char* name = name_text.c_str();
    // A real file of its type when the configuration is read: a one-pixel picture, a screen.
    const bool picture = std::strstr(name, ".PCX") != nullptr || std::strstr(name, ".GIF") != nullptr;
    const std::string fixture = std::strstr(name, ".PCX") != nullptr ? "mono_1x1.pcx" : "local.gif";
    if (picture)
        fs::copy_file(fs::path(QB_FIXTURES_DIR) / "pictures" / fixture, name);
    else
        dir_.write(name, std::string(4000, 'q'));
    ASSERT_EQ(WelcomeMedia.add(name, 3), 0);

    fs::remove(name);
    make_special(kind, dir_.path() / name);
    for (int i = 0; i < 4000; ++i) pc::text_memory()[i] = static_cast<std::uint8_t>(i % 251);
    const std::vector<std::uint8_t> before(pc::text_memory(), pc::text_memory() + 4000);

    const int result = show_file(WelcomeMedia.entry(0).path().c_str());
    if (std::strstr(name, ".GIF") != nullptr) {
        // A GIF's mode is set before its file is read; then nothing is drawn.
        EXPECT_EQ(result, 0);
        EXPECT_EQ(pc::video_mode().kind, pc::ModeKind::Graphics);
    } else {
        EXPECT_EQ(result, -1);
        EXPECT_EQ(pc::video_mode().number, pc::text_mode_80().number);
        EXPECT_EQ(std::vector<std::uint8_t>(pc::text_memory(), pc::text_memory() + 4000), before)
            << "the screen keeps what it showed";
    }
}

INSTANTIATE_TEST_SUITE_P(Special, ReplacedMidGame,
                         ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::ValuesIn(kMediaNames)),
                         [](const ::testing::TestParamInfo<ReplacedCase>& p) {
                             return case_name(std::get<0>(p.param), std::get<1>(p.param));
                         });

}  // namespace
