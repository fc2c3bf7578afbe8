#include "cases.h"

#include <signal.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "follow.h"

namespace rig {
namespace {

constexpr int kFloodReports = 4000;  // far more than a joystick's evdev buffer holds

bool line_is(const std::string& line, const char* event, int slot, int button) {
    return is_event(line, event) && number(line, "slot") == slot && number(line, "button") == button;
}

int fail(const char* what) {
    std::printf("FAIL: %s\n", what);
    return 1;
}

// Presses (and then lets go) button 0 of `pad`; the record's buzz for it must carry the
// kernel's stamp and name `contestant`.
bool buzzes_in(Follower& record, Pad& pad, int contestant, const char* what) {
    const std::int64_t t = pad.report(1, true);
    std::string buzz;
    const bool got = record.next_event("buzz", buzz);
    pad.report(1, false);
    const bool ok = got && number(buzz, "contestant") == contestant && number(buzz, "t_us") == t;
    std::printf("%s: %s (kernel stamp %lld, %s)\n", what, ok ? "ok" : "WRONG", static_cast<long long>(t),
                got ? buzz.c_str() : "no buzz");
    return ok;
}

// The program's pid, from the file its case writes it to; 0 when none came within 10 s.
int read_pid(const char* pid_file) {
    int pid = 0;
    for (int tries = 0; tries < 500 && pid <= 0; ++tries, sleep_us(20000)) std::ifstream(pid_file) >> pid;
    return pid;
}

// Stops the program, floods the pad's buffer with presses and releases of buttons 1-14, presses
// button 15 and holds it, and lets the program go on. Returns when it was let go on.
std::int64_t flood_while_stopped(int pid, Pad& pad) {
    ::kill(pid, SIGSTOP);
    sleep_us(200000);
    for (int i = 0; i < kFloodReports; ++i) {
        const std::uint32_t button = 1u << (1 + i % 14);
        pad.write_report(button, true);
        pad.write_report(button, false);
    }
    pad.write_report(1u << 15, true);  // pressed while the program was stopped, and held
    pad.drain();
    const std::int64_t continued = now_us();
    ::kill(pid, SIGCONT);
    return continued;
}

struct FloodSeen {          // what the record says of the pad since the held button went down
    int flood_presses = 0;  // of buttons 1-14
    bool held_released = false;
    int down[16] = {};
};

FloodSeen read_flood(Follower& record, int slot, std::int64_t held) {
    FloodSeen seen;
    for (const std::string& l : record.all_lines()) {
        if (number(l, "slot") != slot || number(l, "t_us") < held) continue;
        const int button = static_cast<int>(number(l, "button"));
        if (button < 0 || button > 15) continue;
        if (is_event(l, "press")) {
            seen.down[button] = 1;
            seen.flood_presses += button >= 1 && button <= 14 ? 1 : 0;
        } else if (is_event(l, "release")) {
            seen.down[button] = 0;
            seen.held_released = seen.held_released || button == 0;
        }
    }
    return seen;
}

// The overrun lost presses, the resync kept the held button down and left no flooded one down.
bool judge_flood(const FloodSeen& seen) {
    bool ok = true;
    if (seen.flood_presses >= kFloodReports) ok = fail("the buffer did not overrun");
    if (seen.held_released) ok = fail("the held button was released by the resync");
    for (int b = 1; b <= 14; ++b)
        if (seen.down[b] != 0) ok = fail("a flooded button was left down");
    return ok;
}

// Lets go of `button` of `pad`: the record must have the release with the kernel's stamp.
bool lets_go(Follower& record, Pad& pad, int slot, int button) {
    const std::int64_t t = pad.report(1u << button, false);
    std::string line;
    return await_line(
        record, [&](const std::string& l) { return line_is(l, "release", slot, button) && number(l, "t_us") == t; },
        line);
}

}  // namespace

int run_flood(const char* record_path, const char* pid_file, std::vector<Pad>& pads) {
    Follower record(record_path);
    std::string line;
    if (!record.next_event("question", line, 60000000)) return fail("no question opened");
    const int pid = read_pid(pid_file);
    if (pid <= 0) return fail("no pid of the program");
    const int slot = slot_of(record, pads[0].node());
    const std::int64_t held = pads[0].report(1u << 0, true);
    if (!record.next_event("buzz", line) || number(line, "t_us") != held)
        return fail("the held button did not buzz in");

    const std::int64_t continued = flood_while_stopped(pid, pads[0]);
    if (!await_line(
            record, [&](const std::string& l) { return line_is(l, "press", slot, 15); }, line))
        return fail("the button pressed during the stop was not seen down after SIGCONT");
    const FloodSeen seen = read_flood(record, slot, held);
    std::printf(
        "flood: %d reports written while stopped, %d of their presses in the record (the rest "
        "were lost to the overrun and resynced); the press made during the stop is stamped %.1f ms from SIGCONT\n",
        2 * kFloodReports, seen.flood_presses, static_cast<double>(number(line, "t_us") - continued) / 1000.0);
    bool ok = judge_flood(seen);
    if (!lets_go(record, pads[0], slot, 0))
        ok = fail("letting go of the held button was not recorded with its kernel stamp");
    if (!lets_go(record, pads[0], slot, 15))
        ok = fail("letting go of the button pressed during the stop was not recorded");
    std::printf("flood: %s\n", ok ? "ok" : "WRONG");
    return ok ? 0 : 1;
}

int run_hotplug(const char* record_path, std::vector<Pad>& pads) {
    Follower record(record_path);
    std::string line;
    if (!record.next_event("question", line, 60000000)) return fail("no question opened");
    Pad third;
    if (!third.create("QB Test Pad 3", 12)) return 2;
    const std::string added = "\"" + third.node() + "\"";
    if (!await_line(
            record, [&](const std::string& l) { return is_event(l, "device") && field(l, "path") == added; }, line))
        return fail("the pad plugged in while the question was open was not seen");
    const int slot = static_cast<int>(number(line, "slot"));
    std::printf("hotplug: pad 3 plugged in while the question is open: slot %d\n", slot);
    bool ok = slot == 2;
    ok = buzzes_in(record, third, 3, "hotplug: pad 3 buzzes in as contestant 3") && ok;
    const std::string node = third.node();
    third.destroy();
    if (!await_line(
            record,
            [&](const std::string& l) {
                return is_event(l, "device_removed") && field(l, "path") == "\"" + node + "\"";
            },
            line))
        ok = fail("unplugging pad 3 was not recorded");
    ok = buzzes_in(record, pads[0], 1, "hotplug: after pad 3 is gone, pad 1 buzzes in as contestant 1") && ok;
    return ok ? 0 : 1;
}

int run_renumber(const char* record_path, std::vector<Pad>& pads) {
    Follower record(record_path);
    std::string line;
    if (!record.next_event("question", line, 60000000)) return fail("no question opened");
    const std::string node = pads[0].node();
    pads[0].destroy();
    if (!await_line(
            record,
            [&](const std::string& l) {
                return is_event(l, "device_removed") && field(l, "path") == "\"" + node + "\"";
            },
            line))
        return fail("unplugging pad 1 was not recorded");
    const int slot = slot_of(record, pads[1].node());
    const std::int64_t t = pads[1].report(1, true);
    const bool pressed = await_line(
        record, [&](const std::string& l) { return is_event(l, "press") && number(l, "t_us") == t; }, line);
    pads[1].report(1, false);
    if (!pressed) return fail("pad 2's press was not recorded");
    std::printf("renumber: pad 1 unplugged; pad 2 (slot %d) pressed: %s\n", slot, line.c_str());
    if (field(line, "line") != "2") return fail("pad 2 is no longer buzzer 2 after pad 1 was unplugged");
    std::printf("renumber: ok\n");
    return 0;
}

}  // namespace rig
