#include "frontend/sources/fifo/fifo_device.h"

#include <fcntl.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "frontend/sources/input_events/button_numbering.h"
#include "frontend/sources/input_events/report_assembler.h"
#include "frontend/sources/monotonic_clock.h"

namespace sources::fifo {
namespace {

struct Device {
    int fd = -1;
    input_events::ButtonNumbering numbering;
    input_events::ReportAssembler assembler;  // numbers through numbering: the device never moves
    std::vector<unsigned char> partial;       // the start of an event not yet read whole
    std::string path;
    std::size_t skipping = 0;  // stray bytes skipped since the last whole event
    bool told = false;         // the message about stray bytes was written
};

// Whether bytes read as an event could be one a writer made: a stamp the clock can give, a type
// of the protocol, and for the two types read here a code of it (and a SYN's value, always 0).
// Bytes out of step with the events almost never pass: the high bytes of one field land in the
// low bytes of the next.
bool whole_event(const input_event& event) {
    std::int64_t t_us = 0;
    if (!stamp_from(event.input_event_sec, event.input_event_usec, t_us) || event.type > EV_MAX) return false;
    if (event.type == EV_SYN) return event.code <= SYN_MAX && event.value == 0;
    if (event.type == EV_KEY) return event.code <= KEY_MAX;
    return true;
}

// Back in step after stray bytes: the report they broke into is dropped; said once a device.
void resynchronised(Device& device) {
    input_events::discard_gathered(device.assembler);
    if (!device.told)
        std::fprintf(stderr,
                     "quizbell: FIFO buzzer %s: %zu stray bytes skipped, reading on from the next whole event"
                     " (later ones are skipped without a message)\n",
                     device.path.c_str(), device.skipping);
    device.told = true;
    device.skipping = 0;
}

// Takes in the whole events at the front of partial, sliding a byte at a time past bytes that
// cannot be an event; keeps the rest.
void take_events(Device& device, std::vector<ButtonReport>& out) {
    ButtonReport report;
    std::size_t used = 0;
    while (used + sizeof(input_event) <= device.partial.size()) {
        input_event event{};
        std::memcpy(&event, device.partial.data() + used, sizeof event);
        if (!whole_event(event)) {
            ++device.skipping;
            ++used;
            continue;
        }
        if (device.skipping > 0) resynchronised(device);
        used += sizeof(input_event);
        if (assemble(device.assembler, event, report)) out.push_back(report);
    }
    device.partial.erase(device.partial.begin(), device.partial.begin() + static_cast<std::ptrdiff_t>(used));
}

std::string base_name(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One read of at most kReadBudgetEvents events: what is left waits for the thread's next turn.
bool read_reports(void* state, std::vector<ButtonReport>& out) {
    Device& device = *static_cast<Device*>(state);
    unsigned char buffer[kReadBudgetEvents * sizeof(input_event)];
    const ssize_t got = ::read(device.fd, buffer, sizeof buffer);
    if (got < 0) return errno == EAGAIN || errno == EINTR;
    device.partial.insert(device.partial.end(), buffer, buffer + got);
    take_events(device, out);
    return true;
}

void close_device(void* state) {
    auto* device = static_cast<Device*>(state);
    if (device->fd >= 0) ::close(device->fd);
    delete device;
}

constexpr DeviceReader kReader{read_reports, close_device, nullptr};

}  // namespace

bool is_fifo(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

Opened open(const std::string& path, PolledDevice& out, UnreadableDevice& failure) {
    // O_RDWR: this reader also holds the FIFO open for writing, so the stream never ends between
    // two writers (an ended FIFO would report itself readable for ever).
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        failure = {path, error, "open"};
        return Opened::Unreadable;
    }
    auto* device = new Device;
    device->fd = fd;
    device->path = path;
    device->numbering = input_events::numbering_from_trigger(kButtons);
    device->assembler = input_events::ReportAssembler{&device->numbering, input_events::DropRule::Raw};
    out.info.kind = &kKind;
    out.info.name = "FIFO " + base_name(path);
    out.info.display_name = base_name(path);
    out.info.path = path;
    out.info.button_count = device->numbering.count;
    out.down = 0;
    out.fd = fd;
    out.reader = &kReader;
    out.state = device;
    return Opened::Reading;
}

}  // namespace sources::fifo
