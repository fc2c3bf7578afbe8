#include "frontend/sdl/message_box.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "pc/cp437.h"

namespace sdl {
namespace {

// A message window taller than this would not fit a laptop's screen.
constexpr std::size_t kMaxLines = 40;
constexpr std::size_t kLastLinesKept = 3;  // the refusal and what led to it

std::vector<std::string> utf8_lines(std::string_view printed) {
    std::vector<std::string> lines(1);
    for (const char c : printed) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte == '\n')
            lines.emplace_back();
        else if (byte >= 0x20 && byte != 0x7F)
            pc::append_cp437_utf8(byte, lines.back());
        else if (byte == '\t')
            lines.back() += ' ';
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

}  // namespace

std::string refusal_text(std::string_view printed) {
    const std::vector<std::string> lines = utf8_lines(printed);
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines.size() > kMaxLines && i == kMaxLines - kLastLinesKept - 1) {
            const std::size_t left_out = lines.size() - kMaxLines + 1;
            text += "(" + std::to_string(left_out) + " more lines)\n";
            i = lines.size() - kLastLinesKept - 1;
            continue;
        }
        text += lines[i];
        text += '\n';
    }
    return text;
}

bool show_refusal(std::string_view printed) {
    const std::string text = refusal_text(printed);
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "QuizBell", text.c_str(), nullptr) == 0;
}

}  // namespace sdl
