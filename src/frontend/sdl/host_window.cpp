#include "frontend/sdl/host_window.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "frontend/buzzers/port_feed.h"
#include "frontend/host_view/host_screen.h"
#include "frontend/linux_system/trace.h"
#include "frontend/record/press_record.h"
#include "frontend/sdl/sdl_handles.h"
#include "frontend/sdl/window_painter.h"
#include "frontend/sources/keyboard/keyboard_buzzers.h"
#include "frontend/sources/monotonic_clock.h"
#include "frontend/sources/phones/join_qr.h"
#include "frontend/sources/phones/phone_source.h"

namespace sdl {
namespace {

constexpr std::int64_t kUsPerSecond = 1000000;

// The joining URL's QR code beside the view (display/window_place.h): larger modules read from
// farther, up to this.
constexpr int kQuietModules = display::kJoinCodeQuietModules;
constexpr int kMinModulePx = display::kJoinCodeMinModulePx;
constexpr int kMaxModulePx = 10;
constexpr int kPictureGapPx = display::kJoinCodeGapPx;

// Everything the host view's window keeps between calls.
struct HostWindow {
    host_view::Facts facts;
    WindowPtr window;
    Uint32 id = 0;
    WindowPainter painter;
    host_view::Screen presented;
    bool presented_once = false;
    host_view::Screen drawn;  // what image holds, when drawn_once
    bool drawn_once = false;
    std::vector<pc::PixelRect> changes;
    bool repaint = true;
    // What the text shown was composed from: when none of it moved, nothing is composed.
    std::uint32_t facts_generation = 0;
    std::uint32_t table_generation = 0;
    std::int64_t second = -1;
    std::vector<host_view::Buzzer> buzzers;
    pc::RgbaImage image;
    // The URL whose QR code is due beside the view ("" for none), and that code.
    std::string join_url;
    sources::phones::QrCode join_code;
};

HostWindow view_window;

// As large as the window allows, and sharp from twice its size up. The window's own shape is left
// to the host (a window manager drags and tiles it as it likes): the view keeps its aspect in it.
// While the phones' code is due the view makes room for it at the right, unless that would draw
// the view smaller than its own size.
display::FitRect fit_view(int output_w, int output_h) {
    const int code_size = view_window.join_code.size;
    const int room = code_size == 0 ? 0 : ((code_size + 2 * kQuietModules) * kMinModulePx) + (2 * kPictureGapPx);
    return display::fit_readable_beside(output_w, output_h, display::kHostViewWidth, display::kHostViewHeight, room);
}

// Takes the QR code due now; a change repaints the margin, where it goes or was.
void follow_join_url() {
    const std::string url = host_view::phones_may_join(view_window.facts) ? view_window.facts.phones_url : "";
    if (url == view_window.join_url) return;
    view_window.join_url = url;
    view_window.join_code = {};
    if (!url.empty() && !sources::phones::qr_encode(url, view_window.join_code)) view_window.join_code = {};
    view_window.repaint = true;
}

// Draws the QR code, dark on white, in the margin right of the view, where there is room for it.
void draw_join_code(SDL_Window* window) {
    const sources::phones::QrCode& code = view_window.join_code;
    if (code.size == 0) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return;
    const int modules = code.size + 2 * kQuietModules;
    const display::SidePicture picture = display::side_picture(surface->w, surface->h, fit_view(surface->w, surface->h),
                                                               modules, kMinModulePx, kMaxModulePx, kPictureGapPx);
    if (picture.module_px == 0) return;
    SDL_Rect all{picture.rect.x, picture.rect.y, picture.rect.w, picture.rect.h};
    SDL_FillRect(surface, &all, SDL_MapRGB(surface->format, 255, 255, 255));
    const Uint32 dark = SDL_MapRGB(surface->format, 0, 0, 0);
    for (int row = 0; row < code.size; ++row)
        for (int column = 0; column < code.size; ++column) {
            if (!code.at(row, column)) continue;
            SDL_Rect module{all.x + ((column + kQuietModules) * picture.module_px),
                            all.y + ((row + kQuietModules) * picture.module_px), picture.module_px, picture.module_px};
            SDL_FillRect(surface, &module, dark);
        }
    SDL_UpdateWindowSurfaceRects(window, &all, 1);
}

host_view::Buzzer buzzer_of(const sources::SourceInfo& info, bool held, const buzzers::LastPress& last) {
    host_view::Buzzer b;
    b.name = info.display_name;
    b.kind = info.kind;
    b.held = held;
    b.pressed = last.seen;
    b.last_press_us = last.t_us;
    b.last_button = last.device_button;
    b.last_port_button = last.port_button;
    return b;
}

// The devices as the view lists them: the keyboard buzzers first, then the table's by slot.
void read_buzzers() {
    const buzzers::DeviceTable table = buzzers::table_copy();
    view_window.buzzers.clear();
    view_window.buzzers.push_back(
        buzzer_of(sources::keyboard::info(), table.keyboard_held != 0, table.keyboard_last_press));
    const std::vector<sources::phones::PhoneStatus> phones =
        sources::phones::is_open() ? sources::phones::phones_joined() : std::vector<sources::phones::PhoneStatus>{};
    for (const buzzers::TableDevice& d : table.devices) {
        host_view::Buzzer b =
            buzzer_of(d.info ? *d.info : sources::SourceInfo{}, d.state.buttons_down != 0, d.last_press);
        for (const sources::phones::PhoneStatus& phone : phones)
            if (phone.device == d.id) {
                b.phone = true;
                b.round_trip_us = phone.round_trip_us;
                b.uncertainty_us = phone.uncertainty_us;
                b.lost = phone.lost;
            }
        b.gone = d.gone;
        b.flooding = d.flooding;
        if (table.devices.size() == 1 || (d.info && d.info->buttons_are_buzzers))
            b.gone_buzzer = host_view::kEveryBuzzer;
        else if (d.state.slot < buzzers::kPortButtons)
            b.gone_buzzer = d.state.slot + 1;
        view_window.buzzers.push_back(std::move(b));
    }
}

std::int64_t second_of(std::int64_t now_us) {
    const std::int64_t start = view_window.facts.start_us >= 0 ? view_window.facts.start_us : 0;
    return (now_us - start) / kUsPerSecond;
}

}  // namespace

host_view::Facts& host_facts() { return view_window.facts; }

bool host_window_open(const display::WindowSpot& spot) {
    if (view_window.window) return true;
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (spot.full_screen ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u);
    view_window.window.reset(
        SDL_CreateWindow(kHostWindowTitle, spot.area.x, spot.area.y, spot.area.w, spot.area.h, flags));
    if (!view_window.window || SDL_GetWindowSurface(view_window.window.get()) == nullptr) {
        std::fprintf(stderr, "QuizBell: cannot open the host view (%s); the show goes on without it\n", SDL_GetError());
        host_window_close();
        return false;
    }
    view_window.id = SDL_GetWindowID(view_window.window.get());
    // Smaller than its own size, the view's text would be too small to read.
    if (!spot.full_screen)
        SDL_SetWindowMinimumSize(view_window.window.get(), display::kHostViewWidth, display::kHostViewHeight);
    view_window.join_url.clear();
    view_window.join_code = {};
    view_window.presented_once = false;
    view_window.repaint = true;
    view_window.second = -1;
    linux_system::trace(SDL_GetTicks(), "host view on display %d, %dx%d%s", spot.display, spot.area.w, spot.area.h,
                        spot.full_screen ? " full screen" : "");
    host_window_present_if_due();
    return true;
}

void host_window_close() {
    painter_reset(view_window.painter);
    view_window.drawn_once = false;
    view_window.window.reset();
    view_window.id = 0;
}

bool host_window_owns(Uint32 window_id) { return view_window.window && window_id == view_window.id; }

void host_window_handle_event(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: view_window.repaint = true; break;
        default: break;
    }
}

void host_window_present_if_due() {
    if (!view_window.window) return;
    const std::int64_t now_us = sources::monotonic_us();
    const std::int64_t second = second_of(now_us);
    const std::uint32_t table_generation = buzzers::table_generation();
    follow_join_url();
    const bool moved = view_window.facts.generation != view_window.facts_generation ||
                       table_generation != view_window.table_generation || second != view_window.second;
    if (!moved && !view_window.repaint) return;
    // Phones' round trips change without the table: with phones the list is read each second too.
    if (table_generation != view_window.table_generation || view_window.buzzers.empty() ||
        (sources::phones::is_open() && second != view_window.second))
        read_buzzers();
    view_window.facts_generation = view_window.facts.generation;
    view_window.table_generation = table_generation;
    view_window.second = second;
    view_window.facts.record_stopped = record::stopped_note();
    host_view::Screen screen;
    host_view::compose(view_window.facts, view_window.buzzers, now_us, screen);
    if (view_window.presented_once && !view_window.repaint && screen == view_window.presented) return;
    // Only the cells that changed are drawn and sent.
    pc::render_text_screen_changes(screen.cells.data(),
                                   view_window.drawn_once ? view_window.drawn.cells.data() : nullptr,
                                   host_view::kColumns, host_view::kRows, view_window.image, view_window.changes);
    view_window.drawn = screen;
    view_window.drawn_once = true;
    const bool full = view_window.repaint || !view_window.presented_once;
    if (!paint_window(view_window.painter, view_window.window.get(), view_window.image, &view_window.changes, fit_view,
                      full, nullptr))
        return;
    // A full frame painted the margin black: the code goes on it again.
    if (full) draw_join_code(view_window.window.get());
    view_window.presented = screen;
    view_window.presented_once = true;
    view_window.repaint = false;
    linux_system::trace(SDL_GetTicks(), "host view presented");
}

int host_window_wait_limit_ms(int max_ms) {
    if (!view_window.window) return max_ms;
    if (view_window.repaint) return 0;
    const std::int64_t now_us = sources::monotonic_us();
    const std::int64_t start = view_window.facts.start_us >= 0 ? view_window.facts.start_us : 0;
    const std::int64_t into_us = (now_us - start) % kUsPerSecond;
    const auto left_ms = static_cast<int>((kUsPerSecond - into_us + 999) / 1000);
    return std::min(max_ms, left_ms);
}

}  // namespace sdl
