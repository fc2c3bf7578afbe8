// Snapshots of the display: a PNG of the active area and the text cells as UTF-8.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/script/snapshot.h"
#include "frontend/script/virtual_machine.h"
#include "pc/font.h"
#include "pc/video.h"
#include "support/program_run.h"

namespace {

std::uint32_t big_endian32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<std::uint8_t>(s[at + i]);
    return v;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::size_t code_points(const std::string& utf8) {
    std::size_t n = 0;
    for (const char c : utf8) n += (static_cast<std::uint8_t>(c) & 0xC0) != 0x80;
    return n;
}

void put_text(int row, int column, const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
        pc::text_memory()[row * pc::text_bytes_per_row() + (column + static_cast<int>(i)) * 2] =
            static_cast<std::uint8_t>(bytes[i]);
}

class Snapshot : public ::testing::Test {
protected:
    void SetUp() override {
        std::string message;
        pc::load_font(message);  // pictures without a font are blank, which is fine here
    }
    void TearDown() override { pc::unload_font(); }

    void expect_png_of_size(std::uint32_t width, std::uint32_t height) const {
        const std::string png = dir.read("shot.png");
        ASSERT_GE(png.size(), 24u);
        EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
        EXPECT_EQ(png.substr(12, 4), "IHDR");
        EXPECT_EQ(big_endian32(png, 16), width);
        EXPECT_EQ(big_endian32(png, 20), height);
    }
    std::string shot() const { return (dir.path() / "shot").string(); }
    qbtest::TempDir dir;
    std::string error;
};

TEST_F(Snapshot, EightyColumnScreen) {
    pc::set_video_mode(pc::text_mode_80());
    put_text(0, 0, "HELLO\xc4\xdb\x01");
    pc::text_memory()[0 * 160 + 8 * 2] = 0;  // a zero byte is a blank
    put_text(24, 79, "Z");
    ASSERT_TRUE(script::write_snapshot(shot(), error)) << error;
    expect_png_of_size(640, 400);
    const std::vector<std::string> lines = lines_of(dir.read("shot.txt"));
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0].substr(0, 15), "HELLO\u2500\u2588\u263a ");
    for (const std::string& line : lines) EXPECT_EQ(code_points(line), 80u);
    EXPECT_EQ(lines[24].back(), 'Z');
}

TEST_F(Snapshot, FortyColumnScreenHasFortyColumnLines) {
    pc::set_video_mode(pc::text_mode_40());
    put_text(1, 39, "E");
    ASSERT_TRUE(script::write_snapshot(shot(), error)) << error;
    expect_png_of_size(640, 400);
    const std::vector<std::string> lines = lines_of(dir.read("shot.txt"));
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[1], std::string(39, ' ') + "E");
}

TEST_F(Snapshot, GraphicsModeAtItsOwnSize) {
    pc::set_video_mode(pc::VideoMode{20, pc::ModeKind::Graphics, 320, 200, 256});
    ASSERT_TRUE(script::write_snapshot(shot(), error)) << error;
    expect_png_of_size(320, 200);
    EXPECT_EQ(lines_of(dir.read("shot.txt")).size(), 25u);
}

TEST_F(Snapshot, UnwritablePlaceIsReportedForEachFile) {
    pc::set_video_mode(pc::text_mode_80());
    const std::string name = (dir.path() / "no-such-dir" / "shot").string();
    EXPECT_FALSE(script::write_snapshot(name, error));
    EXPECT_NE(error.find(name + ".png: "), std::string::npos) << error;
    EXPECT_NE(error.find(name + ".txt: No such file or directory"), std::string::npos) << error;
}

// The scripted frontend logs "snap NAME" only for a snapshot it wrote; a failed one is said on
// stderr, and the run goes on.
struct SnapCase {
    const char* name;
    const char* shot;  // below the test's directory
    bool written;
};
void PrintTo(const SnapCase& c, std::ostream* os) { *os << c.name; }

class ScriptedSnap : public Snapshot, public ::testing::WithParamInterface<SnapCase> {
protected:
    void TearDown() override {
        script::reset();
        Snapshot::TearDown();
    }
};

TEST_P(ScriptedSnap, IsLoggedOnlyWhenWritten) {
    const SnapCase& c = GetParam();
    pc::set_video_mode(pc::text_mode_80());
    const std::string name = (dir.path() / c.shot).string();
    script::reset();
    script::Script sc;
    script::Event snap;
    snap.time_ms = script::now_ms() + 1;
    snap.kind = script::EventKind::Snap;
    snap.name = name;
    sc.events.push_back(snap);
    script::load(sc);
    ::testing::internal::CaptureStderr();
    script::advance_ms(2);
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (c.written) {
        EXPECT_EQ(script::log_lines(), std::vector<std::string>{"1 snap " + name});
        EXPECT_EQ(said, "");
    } else {
        EXPECT_EQ(script::log_lines(), std::vector<std::string>{});
        EXPECT_EQ(said.rfind("quizbell-scripted: snapshot " + name + " not written: ", 0), 0u) << said;
        EXPECT_NE(said.find(name + ".txt: No such file or directory"), std::string::npos) << said;
    }
}

INSTANTIATE_TEST_SUITE_P(Snap, ScriptedSnap,
                         ::testing::Values(SnapCase{"Written", "shot", true},
                                           SnapCase{"Unwritable", "no-such-dir/shot", false}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
