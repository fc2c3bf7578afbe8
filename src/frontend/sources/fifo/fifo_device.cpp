#include "frontend/sources/fifo/fifo_device.h"

#include <fcntl.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "frontend/sources/input_events/button_numbering.h"
#include "frontend/sources/input_events/report_assembler.h"

namespace sources::fifo {
namespace {

struct Device {
    int fd = -1;
    input_events::ButtonNumbering numbering;
    input_events::ReportAssembler assembler;  // numbers through numbering: the device never moves
    std::vector<unsigned char> partial;       // the start of an event not yet read whole
};

std::string base_name(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool read_reports(void* state, std::vector<ButtonReport>& out) {
    Device& device = *static_cast<Device*>(state);
    unsigned char buffer[64 * sizeof(input_event)];
    ButtonReport report;
    for (;;) {
        const ssize_t got = ::read(device.fd, buffer, sizeof buffer);
        if (got < 0) return errno == EAGAIN || errno == EINTR;
        if (got == 0) return true;
        device.partial.insert(device.partial.end(), buffer, buffer + got);
        std::size_t used = 0;
        for (; used + sizeof(input_event) <= device.partial.size(); used += sizeof(input_event)) {
            input_event event{};
            std::memcpy(&event, device.partial.data() + used, sizeof event);
            if (assemble(device.assembler, event, report)) out.push_back(report);
        }
        device.partial.erase(device.partial.begin(), device.partial.begin() + static_cast<std::ptrdiff_t>(used));
    }
}

void close_device(void* state) {
    auto* device = static_cast<Device*>(state);
    if (device->fd >= 0) ::close(device->fd);
    delete device;
}

constexpr DeviceReader kReader{read_reports, close_device};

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
