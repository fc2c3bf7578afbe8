#include "frontend/script/host_view.h"

#include <vector>

#include "frontend/host_view/host_screen.h"
#include "frontend/script/virtual_machine.h"
#include "frontend/sources/source_info.h"
#include "pc/game_port.h"

namespace script {
namespace {

constexpr const char* kButtonsName = "script buttons 1-4";
// The script's buttons as a kind of buzzer source: pressed at the times the script gives.
constexpr sources::SourceKind kScriptKind{"script", "script", "script", sources::Stamps::AsWritten, "button ", 1};

host_view::Facts g_facts;
bool g_attached = true;
host_view::Buzzer g_buttons{kButtonsName, &kScriptKind};

}  // namespace

host_view::Facts& host_facts() { return g_facts; }

void host_buttons_attached(bool attached) { g_attached = attached; }

void host_buttons_held(std::uint8_t lines) {
    g_buttons.held = (lines & pc::kGamePortButtonLines) != pc::kGamePortButtonLines;
}

void host_button_pressed(int button, std::int64_t t_us) {
    g_buttons.pressed = true;
    g_buttons.last_press_us = t_us;
    g_buttons.last_button = button - 1;  // button k of the script is line k
    g_buttons.last_line = button;
}

void host_view_reset() {
    g_facts = host_view::Facts{};
    g_attached = true;
    g_buttons = host_view::Buzzer{kButtonsName, &kScriptKind};
}

std::string host_view_text() {
    std::vector<host_view::Buzzer> buzzers;
    if (g_attached) buzzers.push_back(g_buttons);
    host_view::Screen screen;
    host_view::compose(g_facts, buzzers, now_ms() * 1000, screen);
    return host_view::screen_text(screen);
}

}  // namespace script
