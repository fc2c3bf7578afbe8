#include "frontend/sdl/host_window.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "frontend/host_view/host_screen.h"
#include "frontend/linux_input/monotonic_clock.h"
#include "frontend/sdl/buzzers.h"
#include "frontend/sdl/sdl_handles.h"
#include "frontend/sdl/trace.h"
#include "frontend/sdl/window_painter.h"

namespace sdl {
namespace {

constexpr std::int64_t kUsPerSecond = 1000000;

struct HostWindow {
    host_view::Facts facts;
    WindowPtr window;
    Uint32 id = 0;
    WindowPainter painter;
    host_view::Screen presented;
    bool presented_once = false;
    bool repaint = true;
    // What the text shown was composed from: when none of it moved, nothing is composed.
    std::uint32_t facts_generation = 0;
    std::uint32_t table_generation = 0;
    std::int64_t second = -1;
    std::vector<host_view::Buzzer> buzzers;
    pc::RgbaImage image;
};

HostWindow g;

// Text stays sharp: whole screen pixels a font pixel.
FitRect fit_view(int output_w, int output_h) {
    return fit_whole_scale(output_w, output_h, kHostViewWidth, kHostViewHeight);
}

host_view::BuzzerSource source_of(linux_input::DeviceSource source) {
    switch (source) {
        case linux_input::DeviceSource::Evdev: return host_view::BuzzerSource::EventDevice;
        case linux_input::DeviceSource::Fifo: return host_view::BuzzerSource::Fifo;
        case linux_input::DeviceSource::Sdl: return host_view::BuzzerSource::SdlFallback;
        case linux_input::DeviceSource::Phone: return host_view::BuzzerSource::Phone;
        case linux_input::DeviceSource::Keyboard: break;
    }
    return host_view::BuzzerSource::Keyboard;
}

host_view::Buzzer buzzer_of(std::string name, host_view::BuzzerSource source, bool held, const LastPress& last) {
    host_view::Buzzer b;
    b.name = std::move(name);
    b.source = source;
    b.held = held;
    b.pressed = last.seen;
    b.last_press_us = last.t_us;
    b.last_button = last.button;
    b.last_line = last.line;
    return b;
}

// The devices as the view lists them: the keyboard buzzers first, then the table's by slot.
void read_buzzers() {
    const BuzzerTable table = buzzers_table();
    g.buzzers.clear();
    g.buzzers.push_back(buzzer_of(kKeyboardBuzzersName, host_view::BuzzerSource::Keyboard, table.keyboard_held != 0,
                                  table.keyboard_last_press));
    for (const TableDevice& d : table.devices) {
        const bool fifo = d.info && d.info->source == linux_input::DeviceSource::Fifo;
        std::string name = d.info ? d.info->name : std::string();
        if (name.empty() && d.info) name = d.info->path;
        if (fifo && d.info) name = d.info->path.substr(d.info->path.rfind('/') + 1);
        g.buzzers.push_back(buzzer_of(name, d.info ? source_of(d.info->source) : host_view::BuzzerSource::EventDevice,
                                      d.state.buttons_down != 0, d.last_press));
    }
}

std::int64_t second_of(std::int64_t now_us) {
    const std::int64_t start = g.facts.start_us >= 0 ? g.facts.start_us : 0;
    return (now_us - start) / kUsPerSecond;
}

}  // namespace

host_view::Facts& host_facts() { return g.facts; }

bool host_window_open(const WindowSpot& spot) {
    if (g.window) return true;
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (spot.full_screen ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u);
    g.window.reset(SDL_CreateWindow(kHostWindowTitle, spot.area.x, spot.area.y, spot.area.w, spot.area.h, flags));
    if (!g.window || SDL_GetWindowSurface(g.window.get()) == nullptr) {
        std::fprintf(stderr, "QuizBell: cannot open the host view (%s); the show goes on without it\n", SDL_GetError());
        host_window_close();
        return false;
    }
    g.id = SDL_GetWindowID(g.window.get());
    g.presented_once = false;
    g.repaint = true;
    g.second = -1;
    trace(SDL_GetTicks(), "host view on display %d, %dx%d%s", spot.display, spot.area.w, spot.area.h,
          spot.full_screen ? " full screen" : "");
    host_window_present_if_due();
    return true;
}

void host_window_close() {
    painter_reset(g.painter);
    g.window.reset();
    g.id = 0;
}

bool host_window_owns(Uint32 window_id) { return g.window && window_id == g.id; }

void host_window_handle_event(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: g.repaint = true; break;
        default: break;
    }
}

void host_window_present_if_due() {
    if (!g.window) return;
    const std::int64_t now_us = linux_input::monotonic_us();
    const std::int64_t second = second_of(now_us);
    const std::uint32_t table_generation = buzzers_table_generation();
    const bool moved =
        g.facts.generation != g.facts_generation || table_generation != g.table_generation || second != g.second;
    if (!moved && !g.repaint) return;
    if (table_generation != g.table_generation || g.buzzers.empty()) read_buzzers();
    g.facts_generation = g.facts.generation;
    g.table_generation = table_generation;
    g.second = second;
    host_view::Screen screen;
    host_view::compose(g.facts, g.buzzers, now_us, screen);
    if (g.presented_once && !g.repaint && screen == g.presented) return;
    host_view::render_screen(screen, g.image);
    const bool full = g.repaint || !g.presented_once;
    if (!paint_window(g.painter, g.window.get(), g.image, fit_view, full, false)) return;
    g.presented = screen;
    g.presented_once = true;
    g.repaint = false;
    trace(SDL_GetTicks(), "host view presented");
}

int host_window_wait_limit_ms(int max_ms) {
    if (!g.window) return max_ms;
    if (g.repaint) return 0;
    const std::int64_t now_us = linux_input::monotonic_us();
    const std::int64_t start = g.facts.start_us >= 0 ? g.facts.start_us : 0;
    const std::int64_t into_us = (now_us - start) % kUsPerSecond;
    const auto left_ms = static_cast<int>((kUsPerSecond - into_us + 999) / 1000);
    return std::min(max_ms, left_ms);
}

}  // namespace sdl
