// Case-insensitive lookup of one path component in its directory, for the DOS name resolver
// (pc/dos_file.h).
//
// Each directory is read once into an index of its entries by lower-cased name. The index is
// kept while the directory is unchanged, so a lookup, a name that is missing included, costs a
// stat and no directory scan. "Unchanged" is told by the kernel, not by time stamps: the
// directory is watched (inotify) from before it is read, so an entry added or removed at any
// moment marks its index stale, even one whose directory keeps its modification time (coarse
// time stamps, or the time set back). The directory's device, inode, modification and change
// times are checked too, for file systems whose changes the watch cannot see (remote ones).
// Where no watch can be set (no inotify, or its limit reached), a miss or a vanished match reads
// the directory again.
#pragma once

#include <string>

namespace pc {

// The entry of dir (a host path that is empty for the current directory or ends in "/") whose
// name equals component ignoring ASCII case; the first in byte order when several do. Empty when
// none does or the directory cannot be read. Main line only.
std::string match_case_insensitive(const std::string& dir, const std::string& component);

}  // namespace pc
