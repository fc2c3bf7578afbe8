// A press record that cannot be written: a name that is no regular file is refused at start (a
// FIFO nobody reads would hold the show up once its pipe is full), and a disk that fills
// mid-show stops the record with one message, whole lines only, while the show runs on to a
// status that says the record stopped.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sstream>
#include "frontend/record/press_record.h"
#include "scenario/scenario_support.h"

namespace {

using scenario::Game;

const std::string kQuiz =
    "PLAYER 1 = P1.BIN\nPLAYER 2 = P2.BIN\nPLAYER 3 = P3.BIN\n"
    "NAME 1 = \"Ada\"\nNAME 2 = \"Bob\"\nNAME 3 = \"Cy\"\n"
    "GAME = UNLOCKED\nADVERTISEMENTS = AD1.BIN\nWELCOME = WELCOME.BIN\nUNLOCKED = UNLOCKED.BIN\n";

// Two claim their buzzers; Escape in registration ends the show at once, status 0.
constexpr const char* kShortShow =
    "100 key Esc\n200 key Esc\n300 press 3\n350 release 3\n500 press 1\n550 release 1\n700 key Esc\n";

std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(RecordRefused, ANameThatIsNoRegularFileEndsTheStartWithStatusOne) {
    Game game(kQuiz);
    const std::string fifo = (game.dir().path() / "fifo.jsonl").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    const std::string device = (game.dir().path() / "zero.jsonl").string();
    std::filesystem::create_symlink("/dev/zero", device);
    for (const std::string& path : {fifo, std::string("/dev/full"), device}) {
        std::string script = kShortShow;
        script.insert(script.find("700 key Esc"), "650 snap stopped\n");
        const auto r = game.run(script, {"--record", path});
        EXPECT_EQ(r.status, 1) << path << "\n" << r.err;
        EXPECT_NE(r.err.find("quizbell: cannot write the press record '" + path + "': not a regular file"),
                  std::string::npos)
            << r.err;
        EXPECT_TRUE(scenario::events(r.log, {"mode"}).empty()) << r.log;  // no show began
    }
}

// A small file system of its own, unmounted with the object; mounted() false (with why) where
// this user may not mount one.
class SmallTmpfs {
public:
    explicit SmallTmpfs(const std::filesystem::path& at) : at_(at) {
        std::filesystem::create_directory(at_);
        mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") == 0;
        if (!mounted_) why_ = std::strerror(errno);
    }
    ~SmallTmpfs() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }

    // Fills what room is left with a file of its own.
    void fill() const {
        const int fd = ::open((at_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {}
        while (::write(fd, block.data(), 1) > 0) {}
        ::close(fd);
    }

private:
    std::filesystem::path at_;
    bool mounted_ = false;
    std::string why_;
};

TEST(RecordStops, ADiskThatFillsMidShowLeavesWholeLinesOneMessageAndStatusThree) {
    Game game(kQuiz);
    const SmallTmpfs disk(game.dir().path() / "disk");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (" << disk.why() << ")";
    // An earlier run's lines fill most of the record's first page; the rest of the disk is filled,
    // so this run's first lines go into that page's end and the next find no room.
    std::string earlier;
    while (earlier.size() < 3900)
        earlier += R"({"event":"press","t_us":1,"slot":0,"button":0,"line":1})"
                   "\n";
    const std::string path = (game.dir().path() / "disk" / "show.jsonl").string();
    game.dir().write("disk/show.jsonl", earlier);
    disk.fill();

    std::string script = kShortShow;
    script.insert(script.find("700 key Esc"), "650 snap stopped\n");
    const auto r = game.run(script, {"--record", path});
    EXPECT_EQ(r.status, record::kStoppedStatus) << r.err;
    EXPECT_EQ(occurrences(r.err, "quizbell: the press record stopped at "), 1u) << r.err;
    EXPECT_NE(r.err.find(": No space left on device (" + path + ")"), std::string::npos) << r.err;
    // The host view says it too, and the show ran on to its end all the same.
    const std::vector<std::string> host = game.host_rows("stopped");
    ASSERT_GT(host.size(), 1u);
    EXPECT_EQ(host[1].find(" the press record stopped at "), 0u) << host[1];
    EXPECT_EQ(scenario::events(r.log, {"exit"}), (std::vector<std::string>{"exit 0"})) << r.log;

    const std::string written = game.dir().read("disk/show.jsonl");
    ASSERT_EQ(written.compare(0, earlier.size(), earlier), 0);
    EXPECT_GT(written.size(), earlier.size());  // some of this run's lines found room
    EXPECT_EQ(written.back(), '\n');
    for (const std::string& line : lines_of(written))
        EXPECT_TRUE(line.front() == '{' && line.back() == '}') << "a fragment: " << line;
}

}  // namespace
