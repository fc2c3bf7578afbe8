#include "frontend/sources/event_device/evdev_reading.h"

#include <libevdev/libevdev.h>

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

}  // namespace sources::event_device
