#include "frontend/sources/fifo/fifo_device.h"

#include <fcntl.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace sources::fifo {
namespace {

struct Device {
    int fd = -1;
    EventStream stream;  // the device never moves
    std::string path;
    bool told = false;  // the message about stray bytes was written
};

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
    const std::size_t skipped = stream_take(device.stream, buffer, static_cast<std::size_t>(got), out);
    // Said once: a writer that keeps sending stray bytes would fill the terminal.
    if (skipped > 0 && !device.told)
        std::fprintf(stderr,
                     "quizbell: FIFO buzzer %s: %zu stray bytes skipped, reading on from the next whole event"
                     " (later ones are skipped without a message)\n",
                     device.path.c_str(), skipped);
    device.told = device.told || skipped > 0;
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
    stream_start(device->stream);
    out.info.kind = &kKind;
    out.info.name = "FIFO " + base_name(path);
    out.info.display_name = base_name(path);
    out.info.path = path;
    out.info.button_count = device->stream.numbering.count;
    out.down = 0;
    out.fd = fd;
    out.reader = &kReader;
    out.state = device;
    return Opened::Reading;
}

}  // namespace sources::fifo
