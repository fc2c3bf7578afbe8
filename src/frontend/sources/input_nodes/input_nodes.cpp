#include "frontend/sources/input_nodes/input_nodes.h"

#include <algorithm>
#include <cstdlib>

#include "frontend/sources/event_device/event_device.h"
#include "frontend/sources/event_device/sysfs_node.h"
#include "frontend/sources/fifo/fifo_device.h"
#include "frontend/sources/input_nodes/device_watch.h"

namespace sources::input_nodes {
namespace {

// Touched by start and stop, and by the input thread in between.
struct Nodes {
    DeviceWatch watch;
    std::vector<std::string> unreadable;  // paths already reported
};

Nodes g_nodes;

// The node's kind says which source reads it: a new kind of node is a line here.
Opened open_node(const WatchEvent& node, PolledDevice& out, UnreadableDevice& failure) {
    if (fifo::is_fifo(node.path)) return fifo::open(node.path, out, failure);
    return event_device::open(node.path, node.is_joystick, out, failure);
}

void attach(const WatchEvent& node, std::vector<UnreadableDevice>& failures) {
    if (reads_path(node.path)) return;
    PolledDevice device;
    UnreadableDevice failure;
    switch (open_node(node, device, failure)) {
        case Opened::NotABuzzer: return;
        case Opened::Unreadable:
            if (std::find(g_nodes.unreadable.begin(), g_nodes.unreadable.end(), node.path) ==
                g_nodes.unreadable.end()) {
                g_nodes.unreadable.push_back(node.path);
                failures.push_back(failure);
            }
            return;
        case Opened::Reading: break;
    }
    std::erase(g_nodes.unreadable, node.path);
    attach_polled(std::move(device));
}

// The input thread: the watch is readable.
void follow(void*) {
    std::vector<WatchEvent> events;
    g_nodes.watch.take_events(events);
    std::vector<UnreadableDevice> failures;
    for (const WatchEvent& event : events) {
        if (event.added) {
            attach(event, failures);
        } else {
            std::erase(g_nodes.unreadable, event.path);
            detach_polled(event.path);
        }
    }
    for (const UnreadableDevice& failure : failures) report_unreadable({failure});
}

void start() {
    std::vector<WatchEvent> present;
    g_nodes.watch.start(input_dir(), present);
    std::vector<UnreadableDevice> failures;
    for (const WatchEvent& node : present) attach(node, failures);
    report_unreadable(failures);
    if (g_nodes.watch.fd() >= 0) watch_polled(g_nodes.watch.fd(), follow, nullptr);
}

void stop() {
    g_nodes.watch.stop();
    g_nodes.unreadable.clear();
}

std::vector<DeviceStatus> list_present() { return list_devices(input_dir()); }

}  // namespace

const Source kSource{start, stop, list_present};

std::string input_dir() {
    const char* dir = std::getenv(kInputDirVariable);
    return dir != nullptr ? dir : "";
}

std::vector<DeviceStatus> list_devices(const std::string& dir) {
    DeviceWatch watch;
    std::vector<WatchEvent> present;
    watch.start(dir, present);
    std::vector<DeviceStatus> out;
    for (const WatchEvent& node : present) {
        PolledDevice device;
        UnreadableDevice failure;
        DeviceStatus status;
        switch (open_node(node, device, failure)) {
            case Opened::NotABuzzer: continue;
            case Opened::Unreadable:
                status.info.path = node.path;
                // Called as the start's message calls it: by the name sysfs gives.
                status.info.name = event_device::read_sysfs_node(node.path).name;
                status.error = failure.error;
                status.why = failure.why;
                break;
            case Opened::Reading:
                status.info = device.info;
                status.stamped = true;
                device.reader->close(device.state);
                break;
        }
        out.push_back(std::move(status));
    }
    return out;
}

}  // namespace sources::input_nodes
