// One buzzer device being read: a kernel event device through libevdev (its time stamps set to
// CLOCK_MONOTONIC), or a FIFO of raw input events standing for a 20-button device (BTN_TRIGGER +
// 0..19, time stamps as written), for tests and replays. Reading never blocks. Owned by the input
// thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/linux_input/button_numbering.h"
#include "frontend/linux_input/device_info.h"
#include "frontend/linux_input/report_assembler.h"

struct libevdev;

namespace linux_input {

// A FIFO device's buttons.
inline constexpr int kFifoButtons = 20;

class EventDevice {
public:
    EventDevice() = default;
    ~EventDevice();
    EventDevice(EventDevice&& other) noexcept;
    EventDevice& operator=(EventDevice&& other) noexcept;
    EventDevice(const EventDevice&) = delete;
    EventDevice& operator=(const EventDevice&) = delete;

    // Opens path. 0 when it can be read with time stamps, else the errno of the step that failed
    // (why says which step, for messages). A FIFO is taken as it is; another file must be an
    // event device.
    int open(const std::string& path, std::string& why);
    void close();

    int fd() const { return fd_; }
    const DeviceInfo& info() const { return info_; }
    // The buttons held now (as the last report left them; at opening, as the device has them).
    std::uint32_t down() const { return assembler_.down; }

    // Whether its buttons are a joystick's or a gamepad's (for devices udev has not classified).
    bool has_joystick_buttons() const;

    // Reads whatever is waiting and appends the reports it completes. False when the device is
    // gone (unplugged) or can no longer be read.
    bool read_reports(std::vector<DeviceReport>& out);

private:
    bool read_evdev(std::vector<DeviceReport>& out);
    bool read_fifo(std::vector<DeviceReport>& out);

    int fd_ = -1;
    libevdev* evdev_ = nullptr;
    DeviceInfo info_;
    ButtonNumbering numbering_;
    ReportAssembler assembler_;
    std::vector<unsigned char> partial_;  // FIFO: the start of an event not yet read whole
};

}  // namespace linux_input
