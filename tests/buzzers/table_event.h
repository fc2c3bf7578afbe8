// A device-table event as the table hands it to its listeners, for the tests of what they write.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "frontend/buzzers/device_table.h"

namespace buzzertest {

inline buzzers::TableEvent event(buzzers::TableEvent::Kind kind, std::int64_t t_us, int slot, int device_button,
                                 int port_button, std::shared_ptr<const sources::SourceInfo> info) {
    buzzers::TableEvent e;
    e.kind = kind;
    e.t_us = t_us;
    e.slot = slot;
    e.device_button = device_button;
    e.port_button = port_button;
    e.info = std::move(info);
    return e;
}

}  // namespace buzzertest
