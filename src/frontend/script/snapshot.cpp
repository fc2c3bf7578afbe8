#include "frontend/script/snapshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "frontend/host_view/host_screen.h"
#include "frontend/record/press_record.h"
#include "frontend/script/buzzer_rows.h"
#include "frontend/script/show_sinks.h"
#include "frontend/script/virtual_machine.h"
#include "pc/cp437.h"
#include "pc/render.h"
#include "pc/video.h"
#include "sdl_util/surface.h"

namespace script {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Each writer gives an empty text when the file was written, else why it was not.
std::string write_png(const std::string& path) {
    pc::RgbaImage image;
    pc::render_active(image, true);
    if (image.width <= 0 || image.height <= 0) return "the display has no picture";
    // RGBA32 is R, G, B, A in memory whatever the byte order, as the renderer writes them.
    sdl_util::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                                                    image.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (surface == nullptr || IMG_SavePNG(surface.get(), path.c_str()) != 0) return SDL_GetError();
    return {};
}

// The text cells of the current layout (80 x 25 in graphics modes), one UTF-8 line a row.
std::string display_text() {
    const int columns = pc::text_columns(), bytes_per_row = pc::text_bytes_per_row();
    const std::uint8_t* memory = pc::text_memory();
    std::string text;
    for (int row = 0; row < pc::kTextRows; ++row) {
        for (int column = 0; column < columns; ++column)
            pc::append_cp437_utf8(memory[row * bytes_per_row + column * 2], text);
        text += '\n';
    }
    return text;
}

// The host view's rows now, composed from the show's facts and the script's buttons.
std::string host_view_text() {
    host_facts().record_stopped = record::stopped_note();
    host_view::Screen screen;
    host_view::compose(host_facts(), buzzer_rows(), now_ms() * 1000, screen);
    return host_view::screen_text(screen);
}

std::string write_text(const std::string& path, const std::string& text) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return std::strerror(errno);
    if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size()) return std::strerror(errno);
    if (std::fclose(file.release()) != 0) return std::strerror(errno);
    return {};
}

// Adds "PATH: WHY" to error for a file that was not written.
void note_failure(const std::string& path, const std::string& why, std::string& error) {
    if (why.empty()) return;
    if (!error.empty()) error += "; ";
    error += path + ": " + why;
}

}  // namespace

bool write_snapshot(const std::string& name, std::string& error) {
    error.clear();
    note_failure(name + ".png", write_png(name + ".png"), error);
    note_failure(name + ".txt", write_text(name + ".txt", display_text()), error);
    note_failure(name + ".host.txt", write_text(name + ".host.txt", host_view_text()), error);
    return error.empty();
}

}  // namespace script
