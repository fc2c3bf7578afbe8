// Joysticks made with uinput for the kernel rig: each is a real input device of the guest's kernel,
// and the kernel stamps what is written to it. Every pad also reads its own event node back, so
// the stamps the kernel gave its events are known to the test as they are to the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rig {

class Pad {
public:
    // A joystick of `buttons` buttons (BTN_TRIGGER onwards, then BTN_TRIGGER_HAPPY1 onwards)
    // named `name`, on the physical port `phys` (none when empty); false with a message on
    // stderr when it cannot be made.
    bool create(const std::string& name, int buttons, const std::string& phys = "");
    // A keyboard whose button b is the key codes[b] (a keyboard-type buzzer set).
    bool create_keyboard(const std::string& name, const std::vector<int>& codes);
    void destroy();  // unplugs it
    ~Pad() { destroy(); }

    // Writes one report: the buttons in `mask` go to `down`, then SYN_REPORT. Returns the
    // kernel's stamp of the report, read back from the event node (0 when none came).
    std::int64_t report(std::uint32_t mask, bool down);
    // Writes one report without reading it back.
    void write_report(std::uint32_t mask, bool down);
    // The kernel's stamp of the last report written since the last call (0 when none).
    std::int64_t last_stamp();
    // The kernel's stamps of every report written since the last call, in order.
    std::vector<std::int64_t> stamps();
    // Throws away whatever the read-back node holds (after a flood it has overrun too).
    void drain();

    const std::string& node() const { return node_; }
    static int code_of(int button);

private:
    bool make(const std::string& name, const std::string& phys);
    void emit(int type, int code, int value);
    std::vector<int> codes_;  // button b's key code
    int uinput_ = -1;
    int readback_ = -1;
    std::string node_;
};

}  // namespace rig
