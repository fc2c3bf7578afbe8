// DOS file names on a Linux file system.
//
// Names from QUIZBELL.INI arrive upper-cased with backslashes. Every open and every access test goes
// through resolve_dos_path: "\" becomes "/", a leading drive letter ("C:") names the root of the
// file system, and each path component that does not exist as written is matched
// case-insensitively against its directory (an exact match wins; among several case-insensitive
// matches the first in byte order). errno stays meaningful (ENOENT, EACCES) for the messages.
#pragma once

#include <cstdio>
#include <string>

namespace pc {

// The host path for a DOS name. Never fails: a component that matches nothing stays as written.
std::string resolve_dos_path(const char* dos_name);

// 0 when the file exists and may be read; otherwise the errno value (ENOENT, EACCES, ...).
// errno is left set to that value too.
int dos_access_read(const char* dos_name);

// Opens a file by its DOS name with a C library mode ("rt", "rb"); nullptr with errno on failure.
// The caller closes it with std::fclose.
std::FILE* dos_fopen(const char* dos_name, const char* mode);

// Length in bytes of an open file, or -1.
long dos_file_length(std::FILE* file);

}  // namespace pc
