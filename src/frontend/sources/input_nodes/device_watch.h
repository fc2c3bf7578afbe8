// Which event devices there are, and which come and go: udev's list and hot-plug monitor for
// /dev/input where udev runs (only the devices udev marks as joysticks, ID_INPUT_JOYSTICK), or
// an inotify watch of a directory of event* nodes (QUIZBELL_INPUT_DIR, or /dev/input without
// udev), whose devices the reader classifies itself. Owned by the input-node source.
#pragma once

#include <string>
#include <vector>

struct udev;
struct udev_monitor;

namespace sources::input_nodes {

struct WatchEvent {
    bool added = true;         // false: removed
    std::string path;          // the device node (or FIFO)
    bool is_joystick = false;  // udev said so; otherwise the reader must look at the device
};

class DeviceWatch {
public:
    DeviceWatch() = default;
    ~DeviceWatch();
    DeviceWatch(const DeviceWatch&) = delete;
    DeviceWatch& operator=(const DeviceWatch&) = delete;

    // Starts watching dir; empty means /dev/input. Appends the devices there now to present (in
    // the order of their numbers). False when nothing can be watched (the list may still hold
    // what was there).
    bool start(const std::string& dir, std::vector<WatchEvent>& present);
    void stop();

    // The descriptor to poll for readable; -1 when not watching.
    int fd() const;
    // Takes what came and went since the last call.
    void take_events(std::vector<WatchEvent>& out);

private:
    bool start_udev(std::vector<WatchEvent>& present);
    bool start_directory(const std::string& dir, std::vector<WatchEvent>& present);

    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    int inotify_fd_ = -1;
    std::string dir_;
};

// Whether a node name is one this watch takes: "event" and a number.
bool is_event_node_name(const std::string& name);

}  // namespace sources::input_nodes
