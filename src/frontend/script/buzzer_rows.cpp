#include "frontend/script/buzzer_rows.h"

#include "frontend/sources/source_info.h"
#include "pc/game_port.h"

namespace script {
namespace {

constexpr const char* kButtonsName = "script buttons 1-4";
// The script's buttons as a kind of buzzer source: pressed at the times the script gives.
constexpr sources::SourceKind kScriptKind{"script", "script", "script", sources::Stamps::AsWritten, "button ", 1};

bool g_attached = true;
host_view::Buzzer g_buttons{kButtonsName, &kScriptKind};

}  // namespace

void buzzer_rows_attached(bool attached) { g_attached = attached; }

void buzzer_rows_held(std::uint8_t port_lines) {
    g_buttons.held = (port_lines & pc::kGamePortButtonLines) != pc::kGamePortButtonLines;
}

void buzzer_rows_pressed(int button, std::int64_t t_us) {
    g_buttons.pressed = true;
    g_buttons.last_press_us = t_us;
    g_buttons.last_button = button - 1;  // button k of the script is the device's k-th
    g_buttons.last_port_button = button;
}

std::vector<host_view::Buzzer> buzzer_rows() {
    if (!g_attached) return {};
    return {g_buttons};
}

void buzzer_rows_reset() {
    g_attached = true;
    g_buttons = host_view::Buzzer{kButtonsName, &kScriptKind};
}

}  // namespace script
