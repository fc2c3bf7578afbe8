// DOS file names on a Linux file system, and reading the files they name.
//
// Names from QUIZBELL.INI arrive upper-cased with backslashes. Every open and every access test goes
// through resolve_dos_path: "\" becomes "/", a leading drive letter ("C:") names the root of the
// file system, and each path component that does not exist as written is matched
// case-insensitively against its directory (an exact match wins; among several case-insensitive
// matches the first in byte order; pc/dir_index.h). errno stays meaningful (ENOENT, EACCES) for
// the messages.
//
// Only regular files are read. A FIFO, socket or device (or a link to one) is refused without
// being opened for reading, so no open and no read can block or run without end; reads stop at
// the length a file had when it was opened, so a file that grows while it is read still ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pc {

// The host path for a DOS name. Never fails: a component that matches nothing stays as written.
std::string resolve_dos_path(const char* dos_name);

// 0 when the name is a regular file that may be read; otherwise the errno value: ENOENT (missing,
// or a dangling link), EACCES (no read permission, or not a regular file: a FIFO, socket or
// device), EISDIR (a directory), ... errno is left set to that value too. A stop point.
int dos_access_read(const char* dos_name);

// A regular file opened for reading by its DOS name. Closed when destroyed.
class DosFile {
public:
    DosFile() = default;
    ~DosFile();
    DosFile(const DosFile&) = delete;
    DosFile& operator=(const DosFile&) = delete;

    // Opens dos_name without blocking. False, with errno set as dos_access_read sets it, when it
    // cannot; a name that is not a regular file is never opened for reading. Reports the open to
    // the frontend (platform::file_event) either way.
    bool open(const char* dos_name);
    bool is_open() const { return fd_ >= 0; }
    // The file's length in bytes when it was opened; 0 when not open.
    std::uint64_t length() const { return length_; }
    // When the file was last modified, in nanoseconds since the epoch, as it was when opened; 0
    // when not open.
    std::int64_t modified_ns() const { return modified_ns_; }
    // Reads up to count bytes into bytes and gives how many it read: fewer only at the length the
    // file had when opened, when the file has shrunk, or on a read error (failed() tells). Each
    // call, and each step of 256 KiB of a large one, is a stop point (pc::stop_point).
    std::size_t read(void* bytes, std::size_t count);
    bool failed() const { return failed_; }
    // Closes the file; false when the system reported an error. The file is closed either way.
    bool close();

private:
    int fd_ = -1;
    std::uint64_t length_ = 0;
    std::int64_t modified_ns_ = 0;
    std::uint64_t offset_ = 0;  // bytes read so far
    bool failed_ = false;
};

}  // namespace pc
