// Helpers of the host view's desktop test:
//   host_view_probe cells PPM       the host view's text read back from a screenshot of its
//                                   window (one pixel a font pixel, at the top-left): each 8 x 16
//                                   cell matched against the system console font the program
//                                   draws with, 30 rows of UTF-8 ('?' for a cell no glyph draws)
//   host_view_probe close WINDOW    asks the X window (decimal id) to close, as a window manager
//                                   does when its close button is pressed (WM_DELETE_WINDOW)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "pc/cp437.h"
#include "pc/font.h"
#include "support/ppm.h"

namespace {

constexpr int kColumns = 80, kRows = 30;

struct Image : qbtest::Ppm {
    std::uint32_t at(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return static_cast<std::uint32_t>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    }
};

using Rows = std::array<std::uint8_t, pc::kGlyphHeight>;

// Glyph rows to the character that draws them; printable ASCII wins where glyphs look alike.
std::map<Rows, std::uint8_t> glyph_index() {
    std::map<Rows, std::uint8_t> index;
    std::vector<int> order;
    for (int c = 0x20; c < 0x7F; ++c) order.push_back(c);
    for (int c = 1; c < 256; ++c)
        if (c < 0x20 || c >= 0x7F) order.push_back(c);
    for (int c : order) {
        Rows rows{};
        std::memcpy(rows.data(), pc::glyph(static_cast<std::uint8_t>(c)), rows.size());
        index.emplace(rows, static_cast<std::uint8_t>(c));
    }
    return index;
}

// The cell's ink: pixels unlike the paper, which is the colour of its top-left pixel (or, inverted,
// unlike the ink there).
Rows cell_rows(const Image& image, int column, int row, bool inverted) {
    const int x0 = column * pc::kGlyphWidth, y0 = row * pc::kGlyphHeight;
    const std::uint32_t corner = image.at(x0, y0);
    Rows rows{};
    for (int y = 0; y < pc::kGlyphHeight; ++y)
        for (int x = 0; x < pc::kGlyphWidth; ++x)
            if ((image.at(x0 + x, y0 + y) != corner) != inverted)
                rows[static_cast<std::size_t>(y)] =
                    static_cast<std::uint8_t>(rows[static_cast<std::size_t>(y)] | (0x80 >> x));
    return rows;
}

int cells(const char* path) {
    std::string message;
    if (!pc::load_font(message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 2;
    }
    Image image;
    if (!qbtest::read_ppm(path, image) || image.width < kColumns * pc::kGlyphWidth ||
        image.height < kRows * pc::kGlyphHeight) {
        std::fprintf(stderr, "%s: not a screenshot of the host view\n", path);
        return 2;
    }
    const std::map<Rows, std::uint8_t> index = glyph_index();
    std::string text;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            auto found = index.find(cell_rows(image, column, row, false));
            if (found == index.end()) found = index.find(cell_rows(image, column, row, true));
            if (found == index.end())
                text += '?';
            else
                pc::append_cp437_utf8(found->second, text);
        }
        text += '\n';
    }
    std::fputs(text.c_str(), stdout);
    return 0;
}

int close_window(const char* id) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 2;
    const Window window = std::strtoul(id, nullptr, 10);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XCloseDisplay(display);
    return sent != 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "cells" && argc == 3) return cells(argv[2]);
    if (command == "close" && argc == 3) return close_window(argv[2]);
    std::fprintf(stderr, "usage: host_view_probe cells PPM | close WINDOW\n");
    return 2;
}
