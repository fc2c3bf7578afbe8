#include "frontend/sources/phones/phone_source.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>

#include "frontend/sources/monotonic_clock.h"

namespace sources::phones {
namespace {

bool g_open = false;
PageState (*g_page_state)(int phone) = nullptr;

// Each phone's merge id and what the host view shows of it; the server's thread writes, any
// thread reads.
std::mutex g_mutex;
std::vector<PhoneStatus> g_phones;

PhoneStatus* status_of(int phone) {
    if (phone < 0 || static_cast<std::size_t>(phone) >= g_phones.size()) return nullptr;
    return &g_phones[static_cast<std::size_t>(phone)];
}

void joined(const PhoneInfo& phone) {
    auto info = std::make_shared<SourceInfo>();
    info->kind = &kKind;
    info->path = phone.address;
    info->name = phone.name;
    info->display_name = phone.name;
    info->button_count = 1;
    Report report;
    report.t_us = monotonic_us();
    report.device = new_device_id();
    report.kind = ReportKind::Attached;
    report.info = std::move(info);
    {
        std::lock_guard lock(g_mutex);
        if (static_cast<std::size_t>(phone.phone) >= g_phones.size())
            g_phones.resize(static_cast<std::size_t>(phone.phone) + 1);
        PhoneStatus& s = g_phones[static_cast<std::size_t>(phone.phone)];
        s.device = report.device;
        s.name = phone.name;
        s.address = phone.address;
    }
    submit({&report, 1});
}

void button(const ButtonChange& change) {
    Report report;
    report.t_us = change.stamp.t_us;
    report.uncertainty_us = static_cast<std::int32_t>(std::min<std::int64_t>(change.stamp.uncertainty_us, INT32_MAX));
    report.down = change.down ? 1U : 0U;
    report.conversion = {change.page_us, change.offset_us, change.round_trip_us};
    {
        std::lock_guard lock(g_mutex);
        PhoneStatus* s = status_of(change.phone);
        if (s == nullptr) return;
        report.device = s->device;
    }
    submit({&report, 1});
}

void lost(int phone, bool is_lost) {
    std::lock_guard lock(g_mutex);
    if (PhoneStatus* s = status_of(phone)) s->lost = is_lost;
}

PageState page_state(int phone) {
    if (g_page_state != nullptr) return g_page_state(phone);
    return PageState{"waiting", false, ""};
}

// The merge holds each decision until the slowest phone connected now could have told a press
// stamped at it.
std::int64_t decision_delay_us() {
    const std::vector<std::int64_t> bounds = server_delay_bounds();
    return decision_due_us(0, bounds);
}

void start() {
    if (!g_open) return;
    ServerHooks hooks;
    hooks.joined = joined;
    hooks.button = button;
    hooks.lost = lost;
    hooks.page_state = page_state;
    set_decision_delay(decision_delay_us);
    server_start(hooks);
}

void stop() {
    if (!g_open) return;
    server_stop();
    set_decision_delay(nullptr);
    g_open = false;
}

// The phones joined so far (none before the server ran): each is read with converted stamps.
std::vector<DeviceStatus> list() {
    std::vector<DeviceStatus> out;
    std::lock_guard lock(g_mutex);
    for (const PhoneStatus& phone : g_phones) {
        DeviceStatus status;
        status.info.kind = &kKind;
        status.info.name = phone.name;
        status.info.display_name = phone.name;
        status.info.path = phone.address;
        status.info.button_count = 1;
        status.stamped = true;
        out.push_back(std::move(status));
    }
    return out;
}

}  // namespace

const Source kSource{start, stop, list};

bool open(const std::string& spec, std::string& message) {
    if (!server_listen(spec, message)) return false;
    g_open = true;
    return true;
}

bool is_open() { return g_open; }

void set_page_state(PageState (*fn)(int phone)) { g_page_state = fn; }

int device_of(int phone) {
    std::lock_guard lock(g_mutex);
    const PhoneStatus* s = status_of(phone);
    return s == nullptr ? 0 : s->device;
}

std::vector<PhoneStatus> phones_joined() {
    std::vector<PhoneStatus> out;
    {
        std::lock_guard lock(g_mutex);
        out = g_phones;
    }
    const std::vector<PhoneClockView> clocks = server_clock_views();
    for (std::size_t i = 0; i < out.size() && i < clocks.size(); ++i) {
        out[i].round_trip_us = clocks[i].round_trip_us;
        out[i].uncertainty_us = clocks[i].uncertainty_us;
    }
    return out;
}

}  // namespace sources::phones
