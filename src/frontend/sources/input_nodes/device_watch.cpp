#include "frontend/sources/input_nodes/device_watch.h"

#include <dirent.h>
#include <libudev.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace sources::input_nodes {
namespace {

constexpr const char* kDeviceDir = "/dev/input";
// udev's daemon leaves this while it runs; without it there are no properties and no hot-plug.
constexpr const char* kUdevControl = "/run/udev/control";

bool is_joystick(udev_device* device) {
    const char* value = udev_device_get_property_value(device, "ID_INPUT_JOYSTICK");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

bool is_event_node(udev_device* device) {
    const char* sysname = udev_device_get_sysname(device);
    return sysname != nullptr && is_event_node_name(sysname) && udev_device_get_devnode(device) != nullptr;
}

// event2 before event10.
bool by_number(const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

}  // namespace

bool is_event_node_name(const std::string& name) {
    if (name.rfind("event", 0) != 0 || name.size() == 5) return false;
    return std::all_of(name.begin() + 5, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

DeviceWatch::~DeviceWatch() { stop(); }

bool DeviceWatch::start(const std::string& dir, std::vector<WatchEvent>& present) {
    stop();
    if (dir.empty() && ::access(kUdevControl, F_OK) == 0 && start_udev(present)) return true;
    return start_directory(dir.empty() ? kDeviceDir : dir, present);
}

bool DeviceWatch::start_udev(std::vector<WatchEvent>& present) {
    udev_ = udev_new();
    if (udev_ == nullptr) return false;
    // The monitor first, so a device plugged in while the list is read is not missed (the
    // reader takes a device reported twice once).
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (monitor_ == nullptr || udev_monitor_filter_add_match_subsystem_devtype(monitor_, "input", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor_) < 0) {
        stop();
        return false;
    }
    udev_enumerate* list = udev_enumerate_new(udev_);
    if (list == nullptr) return true;
    udev_enumerate_add_match_subsystem(list, "input");
    udev_enumerate_add_match_sysname(list, "event*");
    udev_enumerate_scan_devices(list);
    std::vector<std::string> paths;
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(list)) {
        udev_device* device = udev_device_new_from_syspath(udev_, udev_list_entry_get_name(entry));
        if (device == nullptr) continue;
        if (is_event_node(device) && is_joystick(device)) paths.push_back(udev_device_get_devnode(device));
        udev_device_unref(device);
    }
    udev_enumerate_unref(list);
    std::sort(paths.begin(), paths.end(), by_number);
    for (std::string& path : paths) present.push_back({true, std::move(path), true});
    return true;
}

bool DeviceWatch::start_directory(const std::string& dir, std::vector<WatchEvent>& present) {
    dir_ = dir;
    inotify_fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // IN_ATTRIB: a node whose permissions change may become readable.
    if (inotify_fd_ >= 0 && inotify_add_watch(inotify_fd_, dir.c_str(),
                                              IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM | IN_ATTRIB) < 0) {
        ::close(inotify_fd_);
        inotify_fd_ = -1;
    }
    std::vector<std::string> names;
    if (DIR* listing = opendir(dir.c_str())) {
        while (dirent* entry = readdir(listing))
            if (is_event_node_name(entry->d_name)) names.emplace_back(entry->d_name);
        closedir(listing);
    }
    std::sort(names.begin(), names.end(), by_number);
    for (const std::string& name : names) present.push_back({true, dir_ + "/" + name, false});
    return inotify_fd_ >= 0;
}

void DeviceWatch::stop() {
    if (monitor_ != nullptr) udev_monitor_unref(monitor_);
    monitor_ = nullptr;
    if (udev_ != nullptr) udev_unref(udev_);
    udev_ = nullptr;
    if (inotify_fd_ >= 0) ::close(inotify_fd_);
    inotify_fd_ = -1;
}

int DeviceWatch::fd() const {
    if (monitor_ != nullptr) return udev_monitor_get_fd(monitor_);
    return inotify_fd_;
}

void DeviceWatch::take_events(std::vector<WatchEvent>& out) {
    if (monitor_ != nullptr) {
        while (udev_device* device = udev_monitor_receive_device(monitor_)) {
            const char* action = udev_device_get_action(device);
            if (action != nullptr && is_event_node(device)) {
                const bool added = std::strcmp(action, "add") == 0;
                const bool removed = std::strcmp(action, "remove") == 0;
                if (removed || (added && is_joystick(device)))
                    out.push_back({added, udev_device_get_devnode(device), true});
            }
            udev_device_unref(device);
        }
        return;
    }
    if (inotify_fd_ < 0) return;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(inotify_fd_, buffer, sizeof buffer);
        if (got <= 0) return;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->len == 0 || !is_event_node_name(event->name)) continue;
            const bool removed = (event->mask & (IN_DELETE | IN_MOVED_FROM)) != 0;
            out.push_back({!removed, dir_ + "/" + event->name, false});
        }
    }
}

}  // namespace sources::input_nodes
