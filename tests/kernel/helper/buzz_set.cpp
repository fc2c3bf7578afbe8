// The handset set through uhid: the USB ids of the wired set (054c:0002) and a report descriptor
// as the kernel's driver for it expects one: 20 buttons in a collection of their own (handset k's
// red button is button 5k + 1, then yellow, green, orange, blue), and a 7-byte output report
// without an id for the four lights.
#include <dirent.h>
#include <fcntl.h>
#include <linux/uhid.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <glob.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "cases.h"
#include "follow.h"

namespace rig {
namespace {

const unsigned char kDescriptor[] = {
    0x05, 0x01,        // Usage Page (Generic Desktop)
    0x09, 0x04,        // Usage (Joystick)
    0xa1, 0x01,        // Collection (Application)
    0xa1, 0x02,        //   Collection (Logical): the buttons
    0x05, 0x09,        //     Usage Page (Button)
    0x19, 0x01,        //     Usage Minimum (1)
    0x29, 0x14,        //     Usage Maximum (20)
    0x15, 0x00,        //     Logical Minimum (0)
    0x25, 0x01,        //     Logical Maximum (1)
    0x75, 0x01,        //     Report Size (1)
    0x95, 0x14,        //     Report Count (20)
    0x81, 0x02,        //     Input (Data, Variable, Absolute)
    0x95, 0x04,        //     Report Count (4)
    0x81, 0x01,        //     Input (Constant): padding to 3 bytes
    0xc0,              //   End Collection
    0xa1, 0x02,        //   Collection (Logical): the lights
    0x06, 0x00, 0xff,  //     Usage Page (Vendor)
    0x09, 0x01,        //     Usage (1)
    0x26, 0xff, 0x00,  //     Logical Maximum (255)
    0x75, 0x08,        //     Report Size (8)
    0x95, 0x07,        //     Report Count (7)
    0x91, 0x02,        //     Output (Data, Variable, Absolute)
    0xc0,              //   End Collection
    0xc0,              // End Collection
};
constexpr const char* kName = "QB Test Buzz Set";

class BuzzSet {
public:
    bool create() {
        fd_ = ::open("/dev/uhid", O_RDWR | O_CLOEXEC | O_NONBLOCK);
        if (fd_ < 0) {
            std::perror("kernel_pad: /dev/uhid");
            return false;
        }
        uhid_event event{};
        event.type = UHID_CREATE2;
        std::snprintf(reinterpret_cast<char*>(event.u.create2.name), sizeof event.u.create2.name, "%s", kName);
        std::memcpy(event.u.create2.rd_data, kDescriptor, sizeof kDescriptor);
        event.u.create2.rd_size = sizeof kDescriptor;
        event.u.create2.bus = BUS_USB;
        event.u.create2.vendor = 0x054c;
        event.u.create2.product = 0x0002;
        return send(event);
    }
    // Buttons (bit b: button b + 1 of the 20) as one input report.
    bool buttons(std::uint32_t mask) {
        uhid_event event{};
        event.type = UHID_INPUT2;
        event.u.input2.size = 3;
        for (int i = 0; i < 3; ++i) event.u.input2.data[i] = static_cast<unsigned char>(mask >> (8 * i));
        return send(event);
    }
    // The kernel's messages (start, open, the lights). The driver sets the lights with a
    // SET_REPORT request (answered here, as the set would) of the output report
    // 00 L1 L2 L3 L4 00 00 (no report id), L 00 or ff; the last one's four lights go to lights.
    void drain(std::string& lights) {
        uhid_event event{};
        while (::read(fd_, &event, sizeof event) > 0) {
            const unsigned char* data = nullptr;
            std::size_t size = 0;
            if (event.type == UHID_OUTPUT) data = event.u.output.data, size = event.u.output.size;
            if (event.type == UHID_SET_REPORT) {
                data = event.u.set_report.data, size = event.u.set_report.size;
                uhid_event reply{};
                reply.type = UHID_SET_REPORT_REPLY;
                reply.u.set_report_reply.id = event.u.set_report.id;
                send(reply);
            }
            if (data == nullptr) continue;
            lights.clear();
            for (std::size_t i = 0; i < size; ++i) {
                char text[4];
                std::snprintf(text, sizeof text, i == 0 ? "%02x" : " %02x", data[i]);
                lights += text;
            }
            lights += event.type == UHID_OUTPUT ? " (output)" : " (set_report)";
        }
    }
    ~BuzzSet() {
        if (fd_ < 0) return;
        uhid_event event{};
        event.type = UHID_DESTROY;
        send(event);
        ::close(fd_);
    }

private:
    bool send(const uhid_event& event) {
        if (::write(fd_, &event, sizeof event) == static_cast<ssize_t>(sizeof event)) return true;
        std::perror("kernel_pad: uhid write");
        return false;
    }
    int fd_ = -1;
};

// The event node of the input device called kName, once there; the kernel's requests to the set
// meanwhile (the driver sets the lights as it binds) are answered.
std::string find_node(BuzzSet& set) {
    std::string ignored;
    for (int tries = 0; tries < 500; ++tries) {
        glob_t found{};
        if (::glob("/sys/class/input/event*/device/name", 0, nullptr, &found) == 0) {
            for (std::size_t i = 0; i < found.gl_pathc; ++i) {
                std::ifstream in(found.gl_pathv[i]);
                std::string name;
                std::getline(in, name);
                if (name != kName) continue;
                std::string path = found.gl_pathv[i];
                path = path.substr(std::strlen("/sys/class/input/"));
                globfree(&found);
                return "/dev/input/" + path.substr(0, path.find('/'));
            }
        }
        globfree(&found);
        set.drain(ignored);
        sleep_us(10000);
    }
    return "";
}

// Sets handset k's light through sysfs, as a program would, and answers the request the kernel's
// driver sends the set for it; its bytes, or "" when none came. The driver sends it within the
// write to sysfs and waits for the set's answer there, so the write is made by a child while this
// process answers.
std::string light(BuzzSet& set, int k, bool on) {
    std::string lights;
    set.drain(lights);  // what came before
    lights.clear();
    glob_t found{};
    const std::string pattern = "/sys/class/leds/*::buzz" + std::to_string(k) + "/brightness";
    const bool there = ::glob(pattern.c_str(), 0, nullptr, &found) == 0;
    const std::string path = there ? found.gl_pathv[0] : "";
    globfree(&found);
    if (!there) return "";
    const pid_t writer = fork();
    if (writer == 0) {
        std::ofstream(path) << (on ? "1" : "0");
        _exit(0);
    }
    for (int tries = 0; tries < 200 && lights.empty(); ++tries) {
        set.drain(lights);
        if (lights.empty()) sleep_us(10000);
    }
    waitpid(writer, nullptr, 0);
    return lights;
}

int count_lights() {
    glob_t found{};
    int count = 0;
    for (int k = 1; k <= 4; ++k) {
        const std::string pattern = "/sys/class/leds/*::buzz" + std::to_string(k);
        if (::glob(pattern.c_str(), 0, nullptr, &found) == 0) ++count;
        globfree(&found);
    }
    return count;
}

// The kernel's stamp of the next SYN_REPORT on the node.
std::int64_t next_stamp(int fd) {
    for (int tries = 0; tries < 1000; ++tries) {
        input_event event{};
        if (::read(fd, &event, sizeof event) == static_cast<ssize_t>(sizeof event)) {
            if (event.type == EV_SYN && event.code == SYN_REPORT)
                return static_cast<std::int64_t>(event.input_event_sec) * 1000000 + event.input_event_usec;
            continue;
        }
        sleep_us(2000);
    }
    return 0;
}

// The four lights as sysfs has them now: "1000" for handset 1 alone, "" when they are not there.
std::string brightness() {
    std::string out;
    for (int k = 1; k <= 4; ++k) {
        const std::vector<std::string> paths = [&] {
            std::vector<std::string> found_paths;
            glob_t found{};
            const std::string pattern = "/sys/class/leds/*::buzz" + std::to_string(k) + "/brightness";
            if (::glob(pattern.c_str(), 0, nullptr, &found) == 0) found_paths.emplace_back(found.gl_pathv[0]);
            globfree(&found);
            return found_paths;
        }();
        if (paths.empty()) return "";
        std::string value;
        std::ifstream(paths[0]) >> value;
        out += value == "0" ? "0" : "1";
    }
    return out;
}

bool file_there(const std::string& path) { return std::ifstream(path).good(); }

}  // namespace

int run_buzz_lights(const char* record_path, const char* ended, const char* ready, bool may_write) {
    BuzzSet set;
    if (!set.create()) return 2;
    const std::string node = find_node(set);
    if (node.empty()) {
        std::printf("FAIL: the handset set made no input device\n");
        return 1;
    }
    {
        std::ofstream out(std::string(ready) + ".part");
        out << node << "\n";
    }
    std::rename((std::string(ready) + ".part").c_str(), ready);
    Follower record(record_path);
    std::string line, output;
    // The program's writes wait for the set's answers: answer them all the while.
    for (int tries = 0; tries < 6000 && !record.next_event("question", line, 10000); ++tries) set.drain(output);
    bool ok = true;
    const std::string before = brightness();
    set.buttons(1u << 5);  // the red button of handset 2
    set.buttons(0);
    std::string lit;
    const std::string wanted = may_write ? "0100" : "0000";
    for (int tries = 0; tries < (may_write ? 500 : 100) && (lit != "0100" || !may_write); ++tries) {
        set.drain(output);
        lit = brightness();
        sleep_us(10000);
    }
    const bool buzzed = await_line(
        record, [](const std::string& l) { return is_event(l, "buzz") && number(l, "contestant") == 2; }, line);
    std::printf("buzzlights: before the buzz \"%s\"; contestant 2 in: lights \"%s\" (%s)\n", before.c_str(),
                lit.c_str(), buzzed ? line.c_str() : "no buzz");
    if (before != "0000") ok = false, std::printf("FAIL: a light was on before anyone buzzed in\n");
    if (!buzzed || lit != wanted)
        ok = false, std::printf(may_write ? "FAIL: handset 2 was not lit alone while 2 was in\n"
                                          : "FAIL: a user who may not write the lights changed them\n");
    {
        std::ofstream out(std::string(ready) + ".buzzed");
        out << "1\n";
    }
    for (int tries = 0; tries < 3000 && !file_there(ended); ++tries) {
        set.drain(output);
        sleep_us(10000);
    }
    set.drain(output);
    const std::string after = brightness();
    std::printf("buzzlights: after the program ended: lights \"%s\"\n", after.c_str());
    if (after != "0000") ok = false, std::printf("FAIL: a light stayed on after the program ended\n");
    return ok ? 0 : 1;
}

int run_buzz_set(const char* record_path, const char* ready) {
    BuzzSet set;
    if (!set.create()) return 2;
    const std::string node = find_node(set);
    if (node.empty()) {
        std::printf("FAIL: the handset set made no input device\n");
        return 1;
    }
    const int lights = count_lights();
    std::printf("buzzset: %s, lights ::buzz1-4 in /sys/class/leds: %d of 4\n", node.c_str(), lights);
    bool ok = lights == 4;
    // Each handset's light alone, through the driver, and dark again; before the program starts,
    // which sets them too.
    const char* lit[] = {"00 00 ff 00 00 00 00 00 (set_report)", "00 00 00 ff 00 00 00 00 (set_report)",
                         "00 00 00 00 ff 00 00 00 (set_report)", "00 00 00 00 00 ff 00 00 (set_report)"};
    for (int k = 1; k <= 4 && lights == 4; ++k) {
        const std::string on = light(set, k, true);
        const std::string off = light(set, k, false);
        const bool this_ok = on == lit[k - 1] && off == "00 00 00 00 00 00 00 00 (set_report)";
        std::printf("buzzset: light of handset %d on, then off: output reports \"%s\", \"%s\": %s\n", k, on.c_str(),
                    off.c_str(), this_ok ? "ok" : "WRONG");
        ok = ok && this_ok;
    }
    const int readback = ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int clock = CLOCK_MONOTONIC;
    ioctl(readback, EVIOCSCLOCKID, &clock);
    {
        std::ofstream out(std::string(ready) + ".part");
        out << node << "\n";
    }
    std::rename((std::string(ready) + ".part").c_str(), ready);

    Follower record(record_path);
    std::string line, output;
    if (!record.next_event("question", line, 60000000)) {
        std::printf("FAIL: no question opened\n");
        return 1;
    }
    // Handset k's red button is button 5(k-1) + 1: bits 0, 5, 10, 15.
    const struct {
        std::uint32_t mask;
        int contestant;  // 0: no buzz
        const char* what;
    } presses[] = {
        {1u << 10, 3, "red button of handset 3"},
        {1u << 0, 1, "red button of handset 1"},
        {1u << 19, 0, "blue button of handset 4 (no buzzer)"},
        {1u << 15, 4, "red button of handset 4"},
        {1u << 6, 0, "yellow button of handset 2 (no buzzer)"},
        {1u << 5, 2, "red button of handset 2"},
    };
    for (const auto& press : presses) {
        set.buttons(press.mask);
        const std::int64_t t = next_stamp(readback);
        bool this_ok;
        if (press.contestant != 0) {
            const bool got = record.next_event("buzz", line);
            this_ok = got && number(line, "contestant") == press.contestant && number(line, "t_us") == t;
        } else {
            this_ok = await_line(
                          record, [&](const std::string& l) { return is_event(l, "press") && number(l, "t_us") == t; },
                          line) &&
                      field(line, "line") == "null";
        }
        set.buttons(0);
        next_stamp(readback);
        set.drain(output);
        std::printf("buzzset: %s: %s (kernel stamp %lld, %s)\n", press.what, this_ok ? "ok" : "WRONG",
                    static_cast<long long>(t), line.c_str());
        ok = ok && this_ok;
    }
    ::close(readback);
    return ok ? 0 : 1;
}

}  // namespace rig
