#include "frontend/linux_input/input_thread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "frontend/linux_input/device_watch.h"
#include "frontend/linux_input/event_device.h"
#include "frontend/linux_input/monotonic_clock.h"

namespace linux_input {
namespace {

// input_wait_settled gives up after this, so a test never hangs on a stuck thread.
constexpr auto kSettleLimit = std::chrono::seconds(5);

struct ReadDevice {
    int id = 0;
    EventDevice device;
};

struct Arrived {
    Report report;
    std::int64_t arrival_us = 0;
};

// Touched only by the input thread while it runs (and by start and stop around it), except
// where a member says otherwise.
struct ThreadState {
    InputSetup setup;
    DeviceWatch watch;
    std::vector<ReadDevice> devices;
    std::vector<std::string> unreadable;  // paths already reported
    ReportMerge merge;
    int next_id = 1;
    std::thread thread;
    std::atomic<bool> stop{false};

    std::mutex mutex;  // guards the members below
    std::vector<Arrived> inbox;
    std::vector<std::string> read_paths;
    std::condition_variable settled;
    std::uint64_t settle_asked = 0;
    std::uint64_t settle_done = 0;
};

ThreadState g_state;
// Apart from g_state, for the signal handler: a plain descriptor and a flag.
std::atomic<int> g_wake_fd{-1};
std::atomic<bool> g_signalled{false};

void wake() {
    const int fd = g_wake_fd.load();
    if (fd < 0) return;
    const std::uint64_t one = 1;
    // A full counter already wakes the thread; nothing is lost by a failed write.
    [[maybe_unused]] const ssize_t written = ::write(fd, &one, sizeof one);
}

bool is_fifo(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

enum class Opened { Reading, NotABuzzer, Unreadable };

// Opens a node the watch reported. Nodes udev has not classified count as buzzers when they are
// FIFOs or have joystick buttons.
Opened open_buzzer(const WatchEvent& node, EventDevice& device, UnreadableDevice& failure) {
    std::string why;
    const int error = device.open(node.path, why);
    if (error != 0) {
        if (!node.is_joystick && !is_fifo(node.path)) return Opened::NotABuzzer;
        failure = {node.path, error, why};
        return Opened::Unreadable;
    }
    if (!node.is_joystick && !device.has_joystick_buttons()) {
        device.close();
        return Opened::NotABuzzer;
    }
    return Opened::Reading;
}

bool is_read(const std::string& path) {
    return std::any_of(g_state.devices.begin(), g_state.devices.end(),
                       [&](const ReadDevice& d) { return d.device.info().path == path; });
}

void set_read_paths() {
    std::lock_guard lock(g_state.mutex);
    g_state.read_paths.clear();
    for (const ReadDevice& d : g_state.devices) g_state.read_paths.push_back(d.device.info().path);
}

void attach(const WatchEvent& node, std::vector<UnreadableDevice>& failures) {
    if (is_read(node.path)) return;
    EventDevice device;
    UnreadableDevice failure;
    switch (open_buzzer(node, device, failure)) {
        case Opened::NotABuzzer: return;
        case Opened::Unreadable:
            if (std::find(g_state.unreadable.begin(), g_state.unreadable.end(), node.path) ==
                g_state.unreadable.end()) {
                g_state.unreadable.push_back(node.path);
                failures.push_back(failure);
            }
            return;
        case Opened::Reading: break;
    }
    std::erase(g_state.unreadable, node.path);
    Report report;
    report.t_us = monotonic_us();
    report.device = g_state.next_id++;
    report.kind = ReportKind::Attached;
    report.down = device.down();
    report.info = std::make_shared<const DeviceInfo>(device.info());
    merge_submit(g_state.merge, report, report.t_us);
    g_state.devices.push_back({report.device, std::move(device)});
    set_read_paths();
}

void remove_at(std::size_t index) {
    Report report;
    report.t_us = monotonic_us();
    report.device = g_state.devices[index].id;
    report.kind = ReportKind::Removed;
    merge_submit(g_state.merge, report, report.t_us);
    g_state.devices.erase(g_state.devices.begin() + static_cast<std::ptrdiff_t>(index));
    set_read_paths();
}

void remove_path(const std::string& path) {
    std::erase(g_state.unreadable, path);
    for (std::size_t i = 0; i < g_state.devices.size(); ++i)
        if (g_state.devices[i].device.info().path == path) {
            remove_at(i);
            return;
        }
}

void report_unreadable(const std::vector<UnreadableDevice>& failures) {
    if (!failures.empty() && g_state.setup.on_unreadable != nullptr) g_state.setup.on_unreadable(failures);
}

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
    for (Arrived& a : arrived) merge_submit(g_state.merge, std::move(a.report), a.arrival_us);
}

void read_devices(const std::vector<pollfd>& fds, std::size_t first) {
    std::vector<DeviceReport> reports;
    // Backwards, so a device taken out leaves the indices of those before it as they are.
    for (std::size_t i = g_state.devices.size(); i-- > 0;) {
        const short revents = fds[first + i].revents;
        if (revents == 0) continue;
        ReadDevice& read = g_state.devices[i];
        reports.clear();
        const bool alive = read.device.read_reports(reports) && (revents & (POLLERR | POLLHUP | POLLNVAL)) == 0;
        for (const DeviceReport& r : reports) {
            Report report;
            report.t_us = r.t_us;
            report.device = read.id;
            report.down = r.down;
            merge_submit(g_state.merge, report, monotonic_us());
        }
        if (!alive) remove_at(i);
    }
}

void follow_watch() {
    std::vector<WatchEvent> events;
    g_state.watch.take_events(events);
    std::vector<UnreadableDevice> failures;
    for (const WatchEvent& event : events) {
        if (event.added)
            attach(event, failures);
        else
            remove_path(event.path);
    }
    for (const UnreadableDevice& failure : failures) report_unreadable({failure});
}

void tell_if_settled() {
    if (!g_state.merge.held.empty()) return;
    std::lock_guard lock(g_state.mutex);
    if (!g_state.inbox.empty() || g_state.settle_done == g_state.settle_asked) return;
    g_state.settle_done = g_state.settle_asked;
    g_state.settled.notify_all();
}

void run() {
    std::vector<pollfd> fds;
    while (!g_state.stop.load()) {
        fds.clear();
        fds.push_back({g_wake_fd.load(), POLLIN, 0});
        fds.push_back({g_state.watch.fd(), POLLIN, 0});  // -1 is skipped by poll
        const std::size_t first_device = fds.size();
        for (const ReadDevice& d : g_state.devices) fds.push_back({d.device.fd(), POLLIN, 0});

        const std::int64_t due_us = merge_next_due_us(g_state.merge);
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
        if (ready > 0) {
            read_devices(fds, first_device);
            if (fds[1].revents != 0) follow_watch();
        }
        hand_over_due(monotonic_us());
        tell_if_settled();
    }
}

}  // namespace

bool input_start(const InputSetup& setup) {
    input_stop();
    if (setup.on_change == nullptr) return false;
    const int wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_fd < 0) return false;
    g_state.setup = setup;
    g_state.merge = ReportMerge{};
    g_state.merge.settle_us = setup.settle_us;
    g_state.merge.tie_window_us = setup.tie_window_us;
    g_state.stop.store(false);
    g_wake_fd.store(wake_fd);

    std::vector<WatchEvent> present;
    g_state.watch.start(setup.dir, present);
    std::vector<UnreadableDevice> failures;
    for (const WatchEvent& node : present) attach(node, failures);
    report_unreadable(failures);
    // The devices there at start are attached at once: start-up tests the port right away.
    hand_over_due(kNever);
    g_state.thread = std::thread(run);
    return true;
}

void input_stop() {
    if (g_state.thread.joinable()) {
        g_state.stop.store(true);
        wake();
        g_state.thread.join();
    }
    g_state.devices.clear();
    g_state.unreadable.clear();
    g_state.watch.stop();
    g_state.merge = ReportMerge{};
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

void input_submit(std::span<const Report> reports) {
    if (reports.empty()) return;
    {
        std::lock_guard lock(g_state.mutex);
        const std::int64_t now_us = monotonic_us();
        for (const Report& report : reports) g_state.inbox.push_back({report, now_us});
    }
    wake();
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

bool input_reads_path(const std::string& path) {
    std::lock_guard lock(g_state.mutex);
    return std::find(g_state.read_paths.begin(), g_state.read_paths.end(), path) != g_state.read_paths.end();
}

std::vector<DeviceStatus> list_buzzer_devices(const std::string& dir) {
    DeviceWatch watch;
    std::vector<WatchEvent> present;
    watch.start(dir, present);
    std::vector<DeviceStatus> out;
    for (const WatchEvent& node : present) {
        EventDevice device;
        UnreadableDevice failure;
        DeviceStatus status;
        switch (open_buzzer(node, device, failure)) {
            case Opened::NotABuzzer: continue;
            case Opened::Unreadable:
                status.info.path = node.path;
                status.error = failure.error;
                status.why = failure.why;
                break;
            case Opened::Reading:
                status.info = device.info();
                status.stamped = true;
                break;
        }
        out.push_back(std::move(status));
    }
    return out;
}

}  // namespace linux_input
