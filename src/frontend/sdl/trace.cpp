#include "frontend/sdl/trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace sdl {
namespace {
bool g_enabled = false;
}

void trace_init() {
    const char* value = std::getenv("QUIZBELL_TRACE");
    g_enabled = value != nullptr && *value != '\0';
}

void trace(std::uint32_t time_ms, const char* format, ...) {
    if (!g_enabled) return;
    std::fprintf(stderr, "quizbell-trace %u ", time_ms);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

}  // namespace sdl
