#include "pc/console_out.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "pc/ansi_driver.h"
#include "pc/video.h"

namespace pc {
namespace {
bool g_passthrough = true;
std::string g_passed_through;
}  // namespace

void console_write(const void* bytes, std::size_t count) {
    if (count == 0) return;
    if (g_passthrough) {
        std::fwrite(bytes, 1, count, stdout);
        const std::size_t room = kPassthroughKeptBytes - g_passed_through.size();
        g_passed_through.append(static_cast<const char*>(bytes), std::min(count, room));
    }
    ansi_write(static_cast<const std::uint8_t*>(bytes), count);
    display_changed();
}

void console_print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed > 0) {
        std::vector<char> text(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        console_write(text.data(), static_cast<std::size_t>(needed));
    }
    va_end(args);
}

void console_set_text_colour(std::uint8_t colour) { ansi_set_foreground(colour); }

void console_stop_passthrough() {
    std::fflush(stdout);
    g_passthrough = false;
}

const std::string& console_passthrough_text() { return g_passed_through; }

}  // namespace pc
