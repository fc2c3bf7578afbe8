#include "frontend/sources/event_device/evdev_reading.h"

#include <libevdev/libevdev.h>

#include <unistd.h>

#include <cerrno>

namespace sources::event_device {

bool read_evdev_reports(libevdev* evdev, input_events::ReportAssembler& assembler, std::vector<ButtonReport>& out) {
    ButtonReport report;
    for (int taken = 0; taken < kReadBudgetEvents; ++taken) {
        input_event event{};
        int rc = libevdev_next_event(evdev, LIBEVDEV_READ_FLAG_NORMAL, &event);
        if (rc == -EAGAIN) return true;
        if (rc == LIBEVDEV_READ_STATUS_SYNC) {
            // The SYN_DROPPED, then the changes that bring the state up to date, as one report.
            assemble(assembler, event, report);
            while ((rc = libevdev_next_event(evdev, LIBEVDEV_READ_FLAG_SYNC, &event)) == LIBEVDEV_READ_STATUS_SYNC)
                if (assemble(assembler, event, report)) out.push_back(report);
            if (rc != -EAGAIN && rc < 0) return false;
            continue;
        }
        if (rc < 0) return rc == -EINTR;
        if (assemble(assembler, event, report)) out.push_back(report);
    }
    return true;
}

bool evdev_events_pending(libevdev* evdev) { return libevdev_has_event_pending(evdev) > 0; }

void close_evdev_device(void* state) {
    auto* device = static_cast<EvdevDevice*>(state);
    // Closing the node would end the grab too; said here so that no path forgets it.
    if (device->grabbed) libevdev_grab(device->evdev, LIBEVDEV_UNGRAB);
    if (device->evdev != nullptr) libevdev_free(device->evdev);
    if (device->fd >= 0) ::close(device->fd);
    delete device;
}

namespace {

bool read_reports(void* state, std::vector<ButtonReport>& out) {
    EvdevDevice& device = *static_cast<EvdevDevice*>(state);
    return read_evdev_reports(device.evdev, device.assembler, out);
}

bool events_pending(void* state) { return evdev_events_pending(static_cast<EvdevDevice*>(state)->evdev); }

}  // namespace

const DeviceReader kEvdevReader{read_reports, close_evdev_device, events_pending};

}  // namespace sources::event_device
