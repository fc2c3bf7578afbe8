#include "frontend/sources/input_thread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "frontend/sources/monotonic_clock.h"

namespace sources {
namespace {

// input_wait_settled gives up after this, so a test never hangs on a stuck thread.
constexpr auto kSettleLimit = std::chrono::seconds(5);

// A device floods when, within one window, it is read more often or gives more reports than any
// buzzer pressed by hand would: then it is read once a throttled turn at most and only its last
// report of each read is kept, so the reports it makes and the time spent on it stay bounded, and
// it is marked flooding (the host view names it) until a calm window: one in which it used less
// than half of its throttled turns.
constexpr std::int64_t kFloodWindowUs = 100000;
constexpr int kFloodReads = 500;
constexpr int kFloodReports = 200;
constexpr std::int64_t kThrottledTurnUs = 10000;
constexpr std::int64_t kCalmWindowUs = 1000000;
constexpr int kCalmReads = static_cast<int>(kCalmWindowUs / kThrottledTurnUs / 2);

struct ReadDevice {
    int id = 0;
    PolledDevice device;
    bool more = false;                 // its source holds events it has read (DeviceReader::pending)
    bool flooding = false;             // throttled
    std::int64_t window_start_us = 0;  // the window its reads are counted in
    int window_reads = 0;
    int window_reports = 0;
    std::int64_t next_read_us = 0;  // flooding: not read before then
};

struct Watch {
    int fd = -1;
    void (*ready)(void* state) = nullptr;
    void* state = nullptr;
};

struct Arrived {
    Report report;
    std::int64_t arrival_us = 0;
};

// Stopped: no run (reports are dropped). Starting: the sources start on input_start's thread.
// Running: the thread runs. Direct: the thread could not start; reports go through the merge at
// once.
enum class Phase : std::uint8_t { Stopped, Starting, Running, Direct };

// Touched only by the input thread while it runs (and by start and stop around it), except
// where a member says otherwise.
struct ThreadState {
    InputSetup setup;
    std::vector<ReadDevice> devices;
    std::vector<Watch> watches;
    ReportMerge merge;
    std::thread thread;
    std::atomic<bool> stop{false};
    std::atomic<Phase> phase{Phase::Stopped};  // any thread reads it

    std::mutex mutex;  // guards the members below
    std::vector<Arrived> inbox;
    std::vector<std::string> read_paths;
    std::condition_variable settled;
    std::uint64_t settle_asked = 0;
    std::uint64_t settle_done = 0;
};

ThreadState g_state;
std::atomic<int> g_next_id{1};
// Apart from g_state, for the signal handler: a plain descriptor and a flag.
std::atomic<int> g_wake_fd{-1};
std::atomic<bool> g_signalled{false};
thread_local bool t_on_input_thread = false;

void wake() {
    const int fd = g_wake_fd.load();
    if (fd < 0) return;
    const std::uint64_t one = 1;
    // A full counter already wakes the thread; nothing is lost by a failed write.
    [[maybe_unused]] const ssize_t written = ::write(fd, &one, sizeof one);
}

void set_read_paths() {
    std::lock_guard lock(g_state.mutex);
    g_state.read_paths.clear();
    for (const ReadDevice& d : g_state.devices) g_state.read_paths.push_back(d.device.info.path);
}

void remove_at(std::size_t index) {
    ReadDevice& read = g_state.devices[index];
    Report report;
    report.t_us = monotonic_us();
    report.device = read.id;
    report.kind = ReportKind::Removed;
    submit({&report, 1});
    read.device.reader->close(read.device.state);
    g_state.devices.erase(g_state.devices.begin() + static_cast<std::ptrdiff_t>(index));
    set_read_paths();
}

std::int64_t (*g_decision_delay)() = nullptr;

void hand_over_due(std::int64_t now_us) {
    std::vector<MergedChange> changes;
    merge_take_due(g_state.merge, now_us, changes);
    for (const MergedChange& change : changes) g_state.setup.on_change(change);
}

void take_inbox() {
    std::vector<Arrived> arrived;
    {
        std::lock_guard lock(g_state.mutex);
        arrived.swap(g_state.inbox);
    }
    if (arrived.empty()) return;
    g_state.merge.decision_delay_us = g_decision_delay != nullptr ? g_decision_delay() : 0;
    for (Arrived& a : arrived) merge_submit(g_state.merge, std::move(a.report), a.arrival_us);
}

void mark(const ReadDevice& device, std::int64_t now_us) {
    Report report;
    report.t_us = now_us;
    report.device = device.id;
    report.kind = ReportKind::Flooding;
    report.flooding = device.flooding;
    submit({&report, 1});
}

std::int64_t window_end_us(const ReadDevice& device) {
    return device.window_start_us + (device.flooding ? kCalmWindowUs : kFloodWindowUs);
}

// Each turn, read or not: a window that has ended starts the next, and a flooding device whose
// window was calm is marked calm again.
void roll_window(ReadDevice& device, std::int64_t now_us) {
    if (now_us < window_end_us(device)) return;
    const bool calm = device.window_reads < kCalmReads && device.window_reports < kFloodReports;
    device.window_start_us = now_us;
    device.window_reads = 0;
    device.window_reports = 0;
    if (device.flooding && calm) {
        device.flooding = false;
        mark(device, now_us);
    }
}

// Counts one read of the device and the reports it gave; marks it flooding when they are more
// than hands make.
void count_read(ReadDevice& device, std::size_t reports, std::int64_t now_us) {
    ++device.window_reads;
    device.window_reports += static_cast<int>(reports);
    if (!device.flooding && (device.window_reads > kFloodReads || device.window_reports > kFloodReports)) {
        device.flooding = true;
        device.window_start_us = now_us;
        device.window_reads = 0;
        device.window_reports = 0;
        mark(device, now_us);
    }
    if (device.flooding) device.next_read_us = now_us + kThrottledTurnUs;
}

// Whether the device is read this turn: the descriptor is ready or its source holds events, and
// it is not throttled.
bool due_to_read(const ReadDevice& device, short revents, std::int64_t now_us) {
    if (revents == 0 && !device.more) return false;
    return !device.flooding || now_us >= device.next_read_us;
}

// One bounded read of each device due, in turn: a device that floods delays the others by one
// read at most.
void read_devices(const std::vector<pollfd>& fds, std::size_t first) {
    std::vector<ButtonReport> read;
    std::vector<Report> reports;
    const std::int64_t now_us = monotonic_us();
    // Backwards, so a device taken out leaves the indices of those before it as they are.
    for (std::size_t i = g_state.devices.size(); i-- > 0;) {
        const short revents = fds[first + i].revents;
        ReadDevice& device = g_state.devices[i];
        roll_window(device, now_us);
        if (!due_to_read(device, revents, now_us)) continue;
        read.clear();
        const bool alive =
            device.device.reader->read(device.device.state, read) && (revents & (POLLERR | POLLHUP | POLLNVAL)) == 0;
        device.more =
            alive && device.device.reader->pending != nullptr && device.device.reader->pending(device.device.state);
        reports.clear();
        // Throttled, a device is sampled: the buttons as its last report of the read has them
        // (the kernel's resync after an overrun gives the same), not every change in between.
        const std::size_t first_kept = device.flooding && !read.empty() ? read.size() - 1 : 0;
        for (const ButtonReport& r : std::span(read).subspan(first_kept)) {
            Report report;
            report.t_us = r.t_us;
            report.device = device.id;
            report.down = r.down;
            reports.push_back(report);
        }
        submit(reports);
        count_read(device, read.size(), now_us);
        if (!alive) remove_at(i);
    }
}

void follow_watches(const std::vector<pollfd>& fds, std::size_t first) {
    for (std::size_t i = 0; i < g_state.watches.size(); ++i)
        if (fds[first + i].revents != 0) g_state.watches[i].ready(g_state.watches[i].state);
}

void tell_if_settled() {
    if (!g_state.merge.held.empty()) return;
    std::lock_guard lock(g_state.mutex);
    if (!g_state.inbox.empty() || g_state.settle_done == g_state.settle_asked) return;
    g_state.settle_done = g_state.settle_asked;
    g_state.settled.notify_all();
}

// The descriptors to poll: the wake-up, the watches, the devices (a throttled one as -1, which
// poll skips); first_watch and first_device say where the last two begin.
void poll_list(std::vector<pollfd>& fds, std::size_t& first_watch, std::size_t& first_device, std::int64_t now_us) {
    fds.clear();
    fds.push_back({g_wake_fd.load(), POLLIN, 0});
    first_watch = fds.size();
    for (const Watch& w : g_state.watches) fds.push_back({w.fd, POLLIN, 0});
    first_device = fds.size();
    for (const ReadDevice& d : g_state.devices) {
        const bool throttled = d.flooding && now_us < d.next_read_us;
        fds.push_back({throttled ? -1 : d.device.fd, POLLIN, 0});
    }
}

// When the thread must look again without a descriptor waking it: the merge's next due report,
// the end of a throttled device's wait, at once for events a source holds.
std::int64_t next_wake_us(std::int64_t now_us) {
    std::int64_t wake_us = merge_next_due_us(g_state.merge);
    for (const ReadDevice& d : g_state.devices) {
        if (d.flooding) wake_us = std::min(wake_us, window_end_us(d));  // it may be calm by then
        if (d.flooding && now_us < d.next_read_us)
            wake_us = std::min(wake_us, d.next_read_us);
        else if (d.more)
            wake_us = std::min(wake_us, now_us);
    }
    return wake_us;
}

void run() {
    t_on_input_thread = true;
    std::vector<pollfd> fds;
    std::size_t first_watch = 0;
    std::size_t first_device = 0;
    while (!g_state.stop.load()) {
        const std::int64_t turn_us = monotonic_us();
        poll_list(fds, first_watch, first_device, turn_us);
        const std::int64_t due_us = next_wake_us(turn_us);
        timespec timeout{};
        if (due_us != kNever) {
            const std::int64_t left_us = std::max<std::int64_t>(0, due_us - monotonic_us());
            timeout.tv_sec = static_cast<time_t>(left_us / 1000000);
            timeout.tv_nsec = static_cast<long>(left_us % 1000000) * 1000;
        }
        const int ready = ppoll(fds.data(), fds.size(), due_us == kNever ? nullptr : &timeout, nullptr);
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0 && fds[0].revents != 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t got = ::read(fds[0].fd, &count, sizeof count);
        }
        if (g_signalled.exchange(false) && g_state.setup.on_wake != nullptr) g_state.setup.on_wake();
        take_inbox();
        if (ready < 0) {
            for (pollfd& fd : fds) fd.revents = 0;
        }
        read_devices(fds, first_device);  // those ready, and those whose source holds events
        if (ready > 0) follow_watches(fds, first_watch);
        take_inbox();  // what the devices and watches just submitted
        hand_over_due(monotonic_us());
        tell_if_settled();
    }
}

// Without the thread: the reports go through the merge at once, each change straight on.
void submit_direct(std::span<const Report> reports) {
    const std::int64_t now_us = monotonic_us();
    for (const Report& report : reports) merge_submit(g_state.merge, report, now_us);
    hand_over_due(kNever);
}

}  // namespace

void set_decision_delay(std::int64_t (*delay_us)()) { g_decision_delay = delay_us; }

void submit(std::span<const Report> reports) {
    if (reports.empty()) return;
    const Phase phase = g_state.phase.load();
    if (phase == Phase::Stopped) return;
    if (phase == Phase::Direct) {
        submit_direct(reports);
        return;
    }
    {
        std::lock_guard lock(g_state.mutex);
        const std::int64_t now_us = monotonic_us();
        for (const Report& report : reports) g_state.inbox.push_back({report, now_us});
    }
    // The thread takes in what it submits itself before it waits again.
    if (phase == Phase::Running && !t_on_input_thread) wake();
}

int new_device_id() { return g_next_id.fetch_add(1); }

void report_unreadable(const std::vector<UnreadableDevice>& devices) {
    if (!devices.empty() && g_state.setup.on_unreadable != nullptr) g_state.setup.on_unreadable(devices);
}

void attach_polled(PolledDevice device) {
    Report report;
    report.t_us = monotonic_us();
    report.device = new_device_id();
    report.kind = ReportKind::Attached;
    report.down = device.down;
    report.info = std::make_shared<const SourceInfo>(device.info);
    submit({&report, 1});
    g_state.devices.push_back({report.device, std::move(device)});
    set_read_paths();
}

void detach_polled(const std::string& path) {
    for (std::size_t i = 0; i < g_state.devices.size(); ++i)
        if (g_state.devices[i].device.info.path == path) {
            remove_at(i);
            return;
        }
}

void watch_polled(int fd, void (*ready)(void* state), void* state) { g_state.watches.push_back({fd, ready, state}); }

bool reads_path(const std::string& path) {
    std::lock_guard lock(g_state.mutex);
    return std::find(g_state.read_paths.begin(), g_state.read_paths.end(), path) != g_state.read_paths.end();
}

bool input_start(const InputSetup& setup) {
    input_stop();
    if (setup.on_change == nullptr) return false;
    g_state.setup = setup;
    g_state.merge = ReportMerge{};
    g_state.merge.settle_us = setup.settle_us;
    g_state.merge.tie_window_us = setup.tie_window_us;
    const int wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_fd < 0) {
        g_state.phase.store(Phase::Direct);
        return false;
    }
    g_state.stop.store(false);
    g_wake_fd.store(wake_fd);
    g_state.phase.store(Phase::Starting);
    for (const Source* source : setup.sources)
        if (source->start != nullptr) source->start();
    // The devices there at start are attached at once: start-up tests the port right away.
    take_inbox();
    hand_over_due(kNever);
    g_state.phase.store(Phase::Running);
    g_state.thread = std::thread(run);
    return true;
}

void input_stop() {
    if (g_state.thread.joinable()) {
        g_state.stop.store(true);
        wake();
        g_state.thread.join();
    }
    const Phase was = g_state.phase.exchange(Phase::Stopped);
    if (was == Phase::Running || was == Phase::Starting) {
        const std::span<const Source* const> list = g_state.setup.sources;
        for (auto source = list.rbegin(); source != list.rend(); ++source)
            if ((*source)->stop != nullptr) (*source)->stop();
    }
    for (ReadDevice& d : g_state.devices) d.device.reader->close(d.device.state);
    g_state.devices.clear();
    g_state.watches.clear();
    g_state.merge = ReportMerge{};
    g_state.setup = InputSetup{};
    {
        std::lock_guard lock(g_state.mutex);
        g_state.inbox.clear();
        g_state.read_paths.clear();
        g_state.settle_done = g_state.settle_asked;
        g_state.settled.notify_all();
    }
    const int fd = g_wake_fd.exchange(-1);
    if (fd >= 0) ::close(fd);
}

void input_wake_async() {
    g_signalled.store(true);
    wake();
}

void input_wait_settled() {
    std::unique_lock lock(g_state.mutex);
    if (!g_state.thread.joinable()) return;
    const std::uint64_t asked = ++g_state.settle_asked;
    lock.unlock();
    wake();
    lock.lock();
    g_state.settled.wait_for(lock, kSettleLimit, [&] { return g_state.settle_done >= asked; });
}

}  // namespace sources
