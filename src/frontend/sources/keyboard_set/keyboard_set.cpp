#include "frontend/sources/keyboard_set/keyboard_set.h"

#include <dirent.h>
#include <fcntl.h>
#include <libevdev/libevdev.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "frontend/sources/event_device/evdev_reading.h"
#include "frontend/sources/input_events/button_numbering.h"
#include "frontend/sources/input_events/report_assembler.h"

namespace sources::keyboard_set {
namespace {

using input_events::ButtonNumbering;
using input_events::ReportAssembler;

constexpr const char* kDeviceDir = "/dev/input";
constexpr const char* kInputDirVariable = "QUIZBELL_INPUT_DIR";  // as the input-node source's

Spec g_spec;  // main line, before the start

using Device = event_device::EvdevDevice;
using DevicePtr = event_device::EvdevDevicePtr;

std::string device_dir(const std::string& dir) {
    if (!dir.empty()) return dir;
    const char* env = std::getenv(kInputDirVariable);
    return env != nullptr ? env : kDeviceDir;
}

// event2 before event10.
std::vector<std::string> event_nodes(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* listing = opendir(dir.c_str())) {
        while (dirent* entry = readdir(listing))
            if (std::strncmp(entry->d_name, "event", 5) == 0) names.emplace_back(entry->d_name);
        closedir(listing);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    for (std::string& name : names) name.insert(0, dir + '/');
    return names;
}

// Keys a keyboard types: KEY_ESC up to the buttons, and the keys above them.
bool is_typing_key(int code) { return (code >= KEY_ESC && code < BTN_MISC) || (code >= KEY_OK && code < BTN_DPAD_UP); }

std::vector<int> typing_keys(const libevdev* evdev, std::size_t most) {
    std::vector<int> keys;
    for (int code = 0; code < KEY_CNT && keys.size() < most; ++code)
        if (is_typing_key(code) && libevdev_has_event_code(evdev, EV_KEY, static_cast<unsigned>(code)))
            keys.push_back(code);
    return keys;
}

bool matches(const std::string& match, const std::string& path, const libevdev* evdev) {
    const char* name = libevdev_get_name(evdev);
    if (name != nullptr && match == name) return true;
    if (match == path) return true;
    char* real = realpath(match.c_str(), nullptr);  // a /dev/input/by-id/ link
    const bool same = real != nullptr && path == real;
    std::free(real);
    return same;
}

// The set's node opened (not yet grabbed): nullptr when no node matches (path empty) or the one
// that does cannot be opened (path and error set).
DevicePtr open_set(std::string& path, int& error) {
    path.clear();
    error = 0;
    for (const std::string& node : event_nodes(device_dir(""))) {
        DevicePtr device(new Device);
        device->fd = ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (device->fd < 0) {
            // Named by its path, it is this one even unopened.
            if (g_spec.match == node) {
                path = node;
                error = errno;
                return nullptr;
            }
            continue;
        }
        if (libevdev_new_from_fd(device->fd, &device->evdev) < 0) continue;
        if (!libevdev_has_event_type(device->evdev, EV_KEY) || !matches(g_spec.match, node, device->evdev)) continue;
        path = node;
        return device;
    }
    return nullptr;
}

// The keys that are buzzers 1-4: those named (each must be the set's), or its first four.
bool number_keys(Device& device, std::string& message) {
    std::vector<int> keys = g_spec.keys;
    if (keys.empty()) keys = typing_keys(device.evdev, kKeys);
    device.numbering.button_of.fill(-1);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!libevdev_has_event_code(device.evdev, EV_KEY, static_cast<unsigned>(keys[i]))) {
            message = "it has no key " + key_name(keys[i]);
            return false;
        }
        device.numbering.button_of[static_cast<std::size_t>(keys[i])] = static_cast<std::int16_t>(i);
    }
    if (keys.empty()) {
        message = "it has no keys";
        return false;
    }
    device.numbering.count = static_cast<int>(keys.size());
    device.assembler = ReportAssembler{&device.numbering, input_events::DropRule::Resync};
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (libevdev_get_event_value(device.evdev, EV_KEY, static_cast<unsigned>(keys[i])) != 0)
            device.assembler.down |= std::uint32_t{1} << i;
    device.assembler.gathering = device.assembler.down;
    return true;
}

SourceInfo describe(const Device& device, const std::string& path) {
    SourceInfo info;
    info.kind = &kKind;
    const char* name = libevdev_get_name(device.evdev);
    info.name = name != nullptr ? name : "";
    info.display_name = info.name.empty() ? path : info.name;
    info.path = path;
    info.button_count = device.numbering.count;
    info.buttons_are_buzzers = true;
    return info;
}

void say(const std::string& text) { std::fprintf(stderr, "QuizBell: --keyboard-buzzers %s\n", text.c_str()); }

void start() {
    if (g_spec.match.empty()) return;
    std::string path;
    int error = 0;
    DevicePtr device = open_set(path, error);
    if (!device) {
        if (path.empty())
            say("\"" + g_spec.match + "\": no keyboard matches (--test-buzzers lists them)");
        else
            say(path + ": open: " + std::strerror(error) + ": the set is not read");
        return;
    }
    std::string why;
    if (!number_keys(*device, why)) {
        say(path + ": " + why + ": the set is not read");
        return;
    }
    if (const int rc = libevdev_grab(device->evdev, LIBEVDEV_GRAB); rc < 0) {
        // Read without the grab, its keys would also type into the show: it is not used.
        say(path + ": cannot take it over (EVIOCGRAB: " + std::strerror(-rc) + "): the set is not read");
        return;
    }
    device->grabbed = true;
    if (const int rc = libevdev_set_clock_id(device->evdev, CLOCK_MONOTONIC); rc < 0) {
        say(path + ": no monotonic time stamps (" + std::strerror(-rc) + "): the set is not read");
        return;
    }
    PolledDevice polled;
    polled.info = describe(*device, path);
    polled.down = device->assembler.down;
    polled.fd = device->fd;
    polled.reader = &event_device::kEvdevReader;
    polled.state = device.release();
    attach_polled(std::move(polled));
}

void stop() {}  // the input thread closes the set it read

std::vector<DeviceStatus> list() {
    if (g_spec.match.empty()) return {};
    std::string path;
    int error = 0;
    DevicePtr device = open_set(path, error);
    DeviceStatus status;
    status.info.kind = &kKind;
    status.info.path = path;
    status.info.name = g_spec.match;
    if (!device) {
        status.error = path.empty() ? ENODEV : error;
        status.why = path.empty() ? "no keyboard matches" : "open";
        return {status};
    }
    std::string why;
    if (!number_keys(*device, why)) {
        status.error = EINVAL;
        status.why = why;
        return {status};
    }
    status.info = describe(*device, path);
    status.stamped = true;
    return {status};
}

}  // namespace

const Source kSource{start, stop, list};

void configure(const Spec& spec) { g_spec = spec; }

std::vector<Keyboard> list_keyboards(const std::string& dir) {
    std::vector<Keyboard> out;
    for (const std::string& node : event_nodes(device_dir(dir))) {
        Keyboard keyboard;
        keyboard.path = node;
        const int fd = ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            keyboard.error = errno;
            out.push_back(std::move(keyboard));
            continue;
        }
        libevdev* evdev = nullptr;
        if (libevdev_new_from_fd(fd, &evdev) == 0) {
            keyboard.first_keys = typing_keys(evdev, kKeys);
            const char* name = libevdev_get_name(evdev);
            keyboard.name = name != nullptr ? name : "";
            libevdev_free(evdev);
            if (!keyboard.first_keys.empty()) out.push_back(std::move(keyboard));
        }
        ::close(fd);
    }
    return out;
}

}  // namespace sources::keyboard_set
