#include "frontend/buzzers/buzzers.h"

#include "frontend/buzzers/port_feed.h"
#include "frontend/buzzers/unreadable.h"
#include "frontend/sources/input_thread.h"
#include "pc/game_port.h"

namespace buzzers {

bool start(const Hooks& hooks, std::span<const sources::Source* const> list, std::int64_t tie_window_us) {
    feed_reset(hooks.pushed);
    unreadable_reset(hooks.wake);
    sources::InputSetup setup;
    setup.settle_us = kSettleUs;
    setup.tie_window_us = tie_window_us;
    setup.sources = list;
    setup.on_change = feed_change;
    setup.on_unreadable = unreadable_found;
    setup.on_wake = hooks.wake;
    const bool started = sources::input_start(setup);
    pc::game_port_set_attached(table_has_attached(table_copy()));
    return started;
}

void close() {
    sources::input_stop();
    feed_close();
}

void settle() { sources::input_wait_settled(); }

}  // namespace buzzers
