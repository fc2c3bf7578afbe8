// The input thread on FIFO devices in a folder of its own: devices there at start, reports
// written against their stamps, events split across writes, hot-plug and removal, reports handed
// in from another thread, the wake-up, and the device list.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "frontend/sources/fifo/fifo_device.h"
#include "frontend/sources/input_nodes/input_nodes.h"
#include "frontend/sources/input_thread.h"
#include "frontend/sources/monotonic_clock.h"
#include "support/button_report.h"
#include "support/program_run.h"

namespace {

namespace li = sources;
namespace nodes = sources::input_nodes;

// The one source started: the nodes of the test's folder.
const li::Source* const kSources[] = {&nodes::kSource};

// What the callbacks saw, shared with the input thread.
std::mutex g_mutex;
std::vector<li::MergedChange> g_changes;
std::vector<std::int64_t> g_handed_us;  // when each change was handed over
int g_wakes = 0;

void on_change(const li::MergedChange& change) {
    std::lock_guard lock(g_mutex);
    g_changes.push_back(change);
    g_handed_us.push_back(li::monotonic_us());
}
void on_wake() {
    std::lock_guard lock(g_mutex);
    ++g_wakes;
}

class InputThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::lock_guard lock(g_mutex);
        g_changes.clear();
        g_handed_us.clear();
        g_wakes = 0;
    }
    void TearDown() override {
        li::input_stop();
        for (int fd : fds_) ::close(fd);
        ::unsetenv(nodes::kInputDirVariable);
    }

    std::string node(const std::string& name) const { return (dir_.path() / name).string(); }
    void make_fifo(const std::string& name) const { ASSERT_EQ(::mkfifo(node(name).c_str(), 0600), 0); }

    void start() {
        ::setenv(nodes::kInputDirVariable, dir_.path().c_str(), 1);
        li::InputSetup setup;
        setup.sources = kSources;
        setup.on_change = on_change;
        setup.on_wake = on_wake;
        ASSERT_TRUE(li::input_start(setup));
    }

    // A writer for a FIFO (the thread holds it open, so this never blocks).
    int writer(const std::string& name) {
        const int fd = ::open(node(name).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(fd, 0) << std::strerror(errno);
        fds_.push_back(fd);
        return fd;
    }

    static void write_bytes(int fd, const void* bytes, std::size_t length) {
        ASSERT_EQ(::write(fd, bytes, length), static_cast<ssize_t>(length));
    }

    // One report: button (0-19) down or up, stamped t_us.
    static void report(int fd, int button, bool down, std::int64_t t_us) {
        const auto events = qbtest::button_report(button, down, t_us);
        write_bytes(fd, events.data(), sizeof events);
    }

    static std::vector<li::MergedChange> changes() {
        li::input_wait_settled();
        std::lock_guard lock(g_mutex);
        return g_changes;
    }

    // The button reports seen, a string a change: "NODE:DOWN ..." in name order (NODE the FIFO's
    // name, or the device id of a report handed in; the order within a change means nothing).
    static std::vector<std::string> button_changes() {
        std::vector<std::string> out;
        std::map<int, std::string> names;
        for (const li::MergedChange& change : changes()) {
            std::vector<std::string> reports;
            for (const li::Report& r : change.reports) {
                if (r.kind == li::ReportKind::Attached)
                    names[r.device] = r.info->path.substr(r.info->path.rfind('/') + 1);
                if (r.kind != li::ReportKind::Buttons) continue;
                const auto name = names.find(r.device);
                reports.push_back((name != names.end() ? name->second : std::to_string(r.device)) + ":" +
                                  std::to_string(r.down));
            }
            std::sort(reports.begin(), reports.end());
            std::string text;
            for (const std::string& r : reports) text += (text.empty() ? "" : " ") + r;
            if (!text.empty()) out.push_back(text);
        }
        return out;
    }

    qbtest::TempDir dir_;
    std::vector<int> fds_;
};

TEST_F(InputThreadTest, DevicesThereAtStartAreAttachedBeforeStartReturns) {
    make_fifo("event1");
    make_fifo("event0");
    make_fifo("js0");  // not an event node
    start();
    std::vector<li::MergedChange> seen;
    {
        std::lock_guard lock(g_mutex);
        seen = g_changes;
    }
    std::vector<std::string> names;
    for (const li::MergedChange& change : seen)
        for (const li::Report& r : change.reports) {
            ASSERT_EQ(r.kind, li::ReportKind::Attached);
            ASSERT_TRUE(r.info);
            EXPECT_EQ(r.info->kind, &li::fifo::kKind);
            EXPECT_EQ(r.info->button_count, 20);
            names.push_back(r.info->name);
        }
    EXPECT_EQ(names, (std::vector<std::string>{"FIFO event0", "FIFO event1"}));
    EXPECT_TRUE(li::reads_path(node("event0")));
    EXPECT_FALSE(li::reads_path(node("js0")));
}

TEST_F(InputThreadTest, ReportsWrittenAgainstTheirStampsComeOutByStamp) {
    make_fifo("event0");
    make_fifo("event1");
    start();
    const int first = writer("event0");
    const int second = writer("event1");
    const std::int64_t t0 = li::monotonic_us();
    report(second, 0, true, t0 + 300);  // the later press is written first
    report(first, 0, true, t0);
    report(first, 0, false, t0 + 5000);
    report(second, 0, false, t0 + 5000);  // equal stamps: one change
    EXPECT_EQ(button_changes(), (std::vector<std::string>{"event0:1", "event1:1", "event0:0 event1:0"}));
}

TEST_F(InputThreadTest, AnEventSplitAcrossWritesIsReadWhole) {
    make_fifo("event0");
    start();
    const int fd = writer("event0");
    input_event events[2]{};
    events[0].type = EV_KEY;
    events[0].code = BTN_TRIGGER + 3;
    events[0].value = 1;
    events[1].type = EV_SYN;
    events[1].code = SYN_REPORT;
    const auto* bytes = reinterpret_cast<const unsigned char*>(events);
    write_bytes(fd, bytes, 5);
    li::input_wait_settled();
    write_bytes(fd, bytes + 5, sizeof events - 5);
    EXPECT_EQ(button_changes(), (std::vector<std::string>{"event0:8"}));
}

// Stray bytes put the reader out of step with the events: it finds the next whole event and
// reads on from there, the device still alive. Stamps of whole seconds are the hard case: their
// zero bytes make more of what is out of step look like an event.
TEST_F(InputThreadTest, StrayBytesAreSkippedAndTheDeviceReadsOn) {
    make_fifo("event0");
    start();
    const int fd = writer("event0");
    const unsigned char stray[] = {0xAB, 0xCD, 0xEF};
    const std::int64_t stamps[] = {5000000, 7000250, 123456789};
    std::vector<std::string> expected;
    for (const std::int64_t t_us : stamps) {
        write_bytes(fd, stray, sizeof stray);
        report(fd, 2, true, t_us);
        report(fd, 2, false, t_us + 1000);
        expected.insert(expected.end(), {"event0:4", "event0:0"});
    }
    EXPECT_EQ(button_changes(), expected);
}

// The time from the stamp of device's first report of down to its hand-over, waiting up to a
// second for it (-1 when it did not come); flooding says what Flooding reports of device came.
std::int64_t handed_after(int device, std::uint32_t down, std::int64_t stamp_us) {
    const std::int64_t until = li::monotonic_us() + 1000000;
    while (li::monotonic_us() < until) {
        {
            std::lock_guard lock(g_mutex);
            for (std::size_t i = 0; i < g_changes.size(); ++i)
                for (const li::Report& r : g_changes[i].reports)
                    if (r.device == device && r.kind == li::ReportKind::Buttons && r.down == down && r.t_us == stamp_us)
                        return g_handed_us[i] - stamp_us;
        }
        ::usleep(200);
    }
    return -1;
}

std::vector<bool> flooding_marks(int device) {
    std::lock_guard lock(g_mutex);
    std::vector<bool> marks;
    for (const li::MergedChange& change : g_changes)
        for (const li::Report& r : change.reports)
            if (r.device == device && r.kind == li::ReportKind::Flooding) marks.push_back(r.flooding);
    return marks;
}

int device_at(const std::string& name) {
    std::lock_guard lock(g_mutex);
    for (const li::MergedChange& change : g_changes)
        for (const li::Report& r : change.reports)
            if (r.kind == li::ReportKind::Attached && r.info->path.ends_with("/" + name)) return r.device;
    return 0;
}

// One FIFO written as fast as it takes (a press and a release a report, its writes never
// waiting): another device's presses still go out within 10 ms of their stamps, the flooding
// one is marked so, and calm again a while after it stops.
TEST_F(InputThreadTest, AFloodOnOneDeviceCostsTheOthersNothing) {
    make_fifo("event0");
    make_fifo("event1");
    start();
    const int flood_fd = writer("event0");
    const int fd = writer("event1");
    const int flooder = device_at("event0");
    const int other = device_at("event1");
    ASSERT_NE(flooder, 0);
    std::atomic<bool> stop{false};
    std::thread flood([&] {
        std::vector<input_event> events;
        while (!stop.load()) {
            events.clear();
            const std::int64_t t_us = li::monotonic_us();
            // 64 reports, 3 KB: within PIPE_BUF, so each write goes in whole or not at all.
            for (int k = 0; k < 64; ++k)
                for (const input_event& e : qbtest::button_report(0, k % 2 == 0, t_us + k)) events.push_back(e);
            // A full pipe stays full while this waits a little, and the test's presses keep a core.
            if (::write(flood_fd, events.data(), events.size() * sizeof(input_event)) < 0) ::usleep(100);
        }
    });
    ::usleep(300000);
    for (int k = 0; k < 10; ++k) {
        const std::int64_t t_us = li::monotonic_us();
        report(fd, 1, k % 2 == 0, t_us);
        const std::int64_t after_us = handed_after(other, k % 2 == 0 ? 2u : 0u, t_us);
        EXPECT_GE(after_us, 0) << "press " << k << " never handed over";
        EXPECT_LT(after_us, 10000) << "press " << k;
        ::usleep(20000);
    }
    stop.store(true);
    flood.join();
    EXPECT_EQ(flooding_marks(flooder), std::vector<bool>{true});
    EXPECT_TRUE(flooding_marks(other).empty());
    // Calm again within two calm windows of its last read.
    const std::int64_t until = li::monotonic_us() + 3000000;
    while (flooding_marks(flooder).size() < 2 && li::monotonic_us() < until) ::usleep(10000);
    EXPECT_EQ(flooding_marks(flooder), (std::vector<bool>{true, false}));
}

TEST_F(InputThreadTest, ADevicePluggedInIsAttachedAndOneTakenAwayLetsGoOfItsButtons) {
    start();
    make_fifo("event4");
    li::input_wait_settled();
    for (int tries = 0; tries < 200 && !li::reads_path(node("event4")); ++tries) ::usleep(5000);
    ASSERT_TRUE(li::reads_path(node("event4")));
    report(writer("event4"), 1, true, li::monotonic_us());
    li::input_wait_settled();
    ASSERT_EQ(::unlink(node("event4").c_str()), 0);
    for (int tries = 0; tries < 200 && li::reads_path(node("event4")); ++tries) ::usleep(5000);
    const std::vector<li::MergedChange> seen = changes();
    std::vector<li::ReportKind> kinds;
    for (const li::MergedChange& change : seen)
        for (const li::Report& r : change.reports) kinds.push_back(r.kind);
    ASSERT_EQ(kinds, (std::vector<li::ReportKind>{li::ReportKind::Attached, li::ReportKind::Buttons,
                                                  li::ReportKind::Removed}));
    EXPECT_EQ(seen.back().reports.back().changed, 2u);
}

TEST_F(InputThreadTest, ReportsHandedInJoinTheSameMerge) {
    make_fifo("event0");
    start();
    const int fd = writer("event0");
    const std::int64_t t0 = li::monotonic_us();
    li::Report key;
    key.device = -1;
    key.t_us = t0 + 100;
    key.down = 1;
    report(fd, 0, true, t0 + 200);
    li::submit(std::vector<li::Report>{key});
    report(fd, 1, true, t0);
    // The handed-in report goes first by its stamp; the FIFO's two keep their order, the second
    // (stamped before the first) taken as of the first's time, so the two are one change.
    EXPECT_EQ(button_changes(), (std::vector<std::string>{"-1:1", "event0:1 event0:3"}));
}

TEST_F(InputThreadTest, AWakeAsksForTheCallback) {
    start();
    li::input_wake_async();
    li::input_wait_settled();
    for (int tries = 0; tries < 200; ++tries) {
        {
            std::lock_guard lock(g_mutex);
            if (g_wakes > 0) break;
        }
        ::usleep(5000);
    }
    std::lock_guard lock(g_mutex);
    EXPECT_EQ(g_wakes, 1);
}

TEST_F(InputThreadTest, TheDeviceListNamesEachBuzzerAndWhetherItHasStamps) {
    make_fifo("event0");
    dir_.write("event1", "a regular file is no event device");
    const std::vector<li::DeviceStatus> list = nodes::list_devices(dir_.path().string());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].info.path, node("event0"));
    EXPECT_TRUE(list[0].stamped);
}

}  // namespace
