// What the kernel rig's helper reads the program's press record and trace with: the followed
// file and record fields all the drivers share (support/record_follow.h), and the rig's own
// waits on the record.
#pragma once

#include <string>

#include "support/record_follow.h"

namespace rig {

using qbtest::field;
using qbtest::Follower;
using qbtest::is_event;
using qbtest::now_us;
using qbtest::number;
using qbtest::picture_presented_after;
using qbtest::sleep_us;

// The slot the record's device line gives the device at `path`; -1 when it has none (yet).
inline int slot_of(Follower& record, const std::string& path) {
    int slot = -1;
    for (const std::string& line : record.all_lines())
        if (is_event(line, "device") && field(line, "path") == "\"" + path + "\"")
            slot = static_cast<int>(number(line, "slot"));
    return slot;
}

// Waits up to timeout_us for a line for which `wanted` holds, scanning the whole record.
template <typename Wanted>
bool await_line(Follower& record, Wanted wanted, std::string& found, std::int64_t timeout_us = 20000000) {
    const std::int64_t until = now_us() + timeout_us;
    do {
        for (const std::string& line : record.all_lines())
            if (wanted(line)) {
                found = line;
                return true;
            }
        sleep_us(2000);
    } while (now_us() < until);
    return false;
}

}  // namespace rig
