#include "frontend/linux_system/trace.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace linux_system {
namespace {
bool g_enabled = false;
}

void trace_init() {
    const char* value = std::getenv("QUIZBELL_TRACE");
    g_enabled = value != nullptr && *value != '\0';
}

void trace(std::uint32_t time_ms, const char* format, ...) {
    if (!g_enabled) return;
    // One write a line: the input thread traces too, and lines must not interleave.
    char line[512];
    int length = std::snprintf(line, sizeof line, "quizbell-trace %u ", time_ms);
    va_list args;
    va_start(args, format);
    if (length >= 0 && static_cast<std::size_t>(length) < sizeof line)
        length += std::vsnprintf(line + length, sizeof line - static_cast<std::size_t>(length), format, args);
    va_end(args);
    if (length < 0) return;
    std::fprintf(stderr, "%.*s\n",
                 static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(length), sizeof line - 1)), line);
}

}  // namespace linux_system
