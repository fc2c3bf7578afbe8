// The kernel rig's device helper, run inside the guest. It makes input devices (uinput pads, a
// uhid handset set), writes READY (one line per event node made) once they are there, and then
// does one case's part against the real program:
//   kernel_pad race RECORD TRACE waiting|drawing PADS BUTTONS READY
//   kernel_pad flood RECORD PIDFILE READY    the program (its pid in PIDFILE) stopped while a pad
//                                            overruns its buffer
//   kernel_pad stream RECORD READY           a pad floods while the other presses
//   kernel_pad hotplug RECORD READY          pads plugged in and out while a question is open
//   kernel_pad renumber RECORD READY         pad 1 of 2 unplugged while a question is open, plugged
//                                            back into its port, and a new pad after it
//   kernel_pad hold PADS BUTTONS READY       pads that stay until SIGTERM
//   kernel_pad keyset RECORD ENDED READY     a keyboard-type set taken by --keyboard-buzzers
//   kernel_pad buzzset RECORD READY          the handset set through uhid (hid-sony binds)
//   kernel_pad buzzlights RECORD ENDED READY [denied]  the handset set's lights as the program
//                                            sets them (denied: it may not, they stay dark)
// Exit status 0 when what it checks holds, 1 when not, 2 when the devices cannot be made.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "cases.h"
#include "follow.h"
#include "pads.h"
#include "races.h"

namespace {

volatile std::sig_atomic_t stop = 0;

bool make_pads(std::vector<rig::Pad>& pads, int count, int buttons, const char* ready) {
    pads.resize(static_cast<std::size_t>(count));
    std::ofstream out(std::string(ready) + ".part");
    for (int i = 0; i < count; ++i) {
        const std::string number = std::to_string(i + 1);
        if (!pads[static_cast<std::size_t>(i)].create("QB Test Pad " + number, buttons, "qb-rig/port" + number))
            return false;
        out << pads[static_cast<std::size_t>(i)].node() << "\n";
    }
    out.close();
    return std::rename((std::string(ready) + ".part").c_str(), ready) == 0;
}

int usage() {
    std::fprintf(stderr, "usage: see the head of kernel_pad.cpp\n");
    return 2;
}

// Holds the pads until SIGTERM or SIGINT.
int hold() {
    std::signal(SIGTERM, [](int) { stop = 1; });
    std::signal(SIGINT, [](int) { stop = 1; });
    while (!stop) rig::sleep_us(20000);
    return 0;
}

// The commands that make their pads first; -1 when the command is none of them.
int run_pad_command(const std::string& command, int argc, char** argv) {
    std::vector<rig::Pad> pads;
    if (command == "race" && argc == 8) {
        rig::RaceSetup setup{argv[2], argv[3], std::strcmp(argv[4], "drawing") == 0, std::atoi(argv[6])};
        return make_pads(pads, std::atoi(argv[5]), setup.buttons, argv[7]) ? rig::run_races(setup, pads) : 2;
    }
    if (command == "hold" && argc == 5)
        return make_pads(pads, std::atoi(argv[2]), std::atoi(argv[3]), argv[4]) ? hold() : 2;
    if (command == "flood" && argc == 5)
        return make_pads(pads, 2, 16, argv[4]) ? rig::run_flood(argv[2], argv[3], pads) : 2;
    if (command == "stream" && argc == 4) return make_pads(pads, 2, 16, argv[3]) ? rig::run_stream(argv[2], pads) : 2;
    if (command == "hotplug" && argc == 4) return make_pads(pads, 2, 12, argv[3]) ? rig::run_hotplug(argv[2], pads) : 2;
    if (command == "renumber" && argc == 4)
        return make_pads(pads, 2, 12, argv[3]) ? rig::run_renumber(argv[2], pads) : 2;
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc < 2) return usage();
    const std::string command = argv[1];
    if (const int status = run_pad_command(command, argc, argv); status >= 0) return status;
    if (command == "buzzset" && argc == 4) return rig::run_buzz_set(argv[2], argv[3]);
    if (command == "buzzlights" && (argc == 5 || argc == 6))
        return rig::run_buzz_lights(argv[2], argv[3], argv[4], argc == 5);
    if (command == "keyset" && argc == 5) return rig::run_key_set(argv[2], argv[3], argv[4]);
    return usage();
}
