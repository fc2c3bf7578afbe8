// Showing one media file by the extension found in its name (a picture through its type's row in
// the kit's table), and the video-mode operations.
#include "media/show_file.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "console/console.h"
#include "kit/kit.h"
#include "kit/picture_types.h"
#include "pc/console_out.h"
#include "pc/dos_file.h"
#include "pc/video.h"

std::array<std::uint8_t, kFileBufferBytes> FileBuffer{};

namespace {

constexpr std::uint8_t kScreenColumns = 80;
constexpr std::uint8_t kScreenRows = 25;
constexpr int kPictureVideoPages = 1;

bool contains(const char* path, const char* extension) { return std::strstr(path, extension) != nullptr; }

// Text-screen images: one read into FileBuffer, one block copy. A short file leaves the cells it
// does not reach as FileBuffer held them from the previous file.
int show_text_screen(const char* path, bool saved_screen) {
    pc::DosFile file;
    if (!file.open(path)) return -1;
    set_text_mode();
    (void)file.read(FileBuffer.data(), FileBuffer.size());
    const std::uint8_t* cells = FileBuffer.data() + (saved_screen ? kSavedScreenHeaderBytes : 0);
    put_text_block(cells, 1, 1, kScreenColumns, kScreenRows);
    return 0;
}

void clear_text_screen() {
    constexpr std::size_t kScreenCells = static_cast<std::size_t>(kScreenColumns) * kScreenRows;
    static const std::array<std::uint8_t, 2 * kScreenCells> blanks = [] {
        std::array<std::uint8_t, 2 * kScreenCells> cells;
        pc::fill_blank_cells(cells.data(), kScreenCells);
        return cells;
    }();
    put_text_block(blanks.data(), 1, 1, kScreenColumns, kScreenRows);
}

// Text files go to the console as they are, so its ANSI driver interprets their sequences. The
// file ends at its length when opened (a file that keeps growing still ends), and each chunk's
// read is a stop point, so a long file never holds up a stop.
int show_text_file(const char* path) {
    pc::DosFile file;
    if (!file.open(path)) return -1;
    set_text_mode();
    clear_text_screen();
    cursor_hide();
    locate(1, 1);
    for (;;) {
        const std::size_t got = file.read(FileBuffer.data(), FileBuffer.size());
        if (got > 0) pc::console_write(FileBuffer.data(), got);
        if (got < FileBuffer.size()) break;  // end of file or a read error: either way, done
    }
    return 0;
}

}  // namespace

MediaKind media_kind(const char* path) {
    if (contains(path, ".BSV")) return MediaKind::SavedScreen;
    if (contains(path, ".BIN")) return MediaKind::TextScreen;
    if (contains(path, ".ANS") || contains(path, ".ASC")) return MediaKind::TextFile;
    return MediaKind::Picture;
}

int show_file(const char* path) {
    if (path == nullptr || path[0] == '\0') return -1;
    switch (media_kind(path)) {
        case MediaKind::SavedScreen: return show_text_screen(path, true);
        case MediaKind::TextScreen: return show_text_screen(path, false);
        case MediaKind::TextFile: return show_text_file(path);
        case MediaKind::Picture: break;
    }
    return show_picture(path);
}

int show_picture(const char* path) {
    const KitPictureType* type = kit_picture_type(path);
    if (type == nullptr) return -1;
    // A PCX header goes into a zeroed buffer of its own, as the kit's header call takes it.
    std::uint8_t header[kPcxHeaderBytes] = {};
    if (type->read_header != nullptr && type->read_header(path, header) != 0) return -1;
    const int mode = type->mode(header);
    if (mode < 0 || kit_test_mode(mode, kPictureVideoPages) == 0) return -1;
    if (type->header_ok != nullptr && type->header_ok(path) != 0) return -1;
    // From the mode set to the drawn picture the screen is the mode's blank one: no frame of it.
    pc::set_picture_drawing(true);
    kit_set_mode(mode);
    (void)type->show(path, 0);
    pc::set_picture_drawing(false);
    return 0;
}

void set_text_mode() { kit_set_mode(kKitTextMode80); }
void set_text_mode_40() { kit_set_mode(kKitTextMode40); }

void restore_text_mode() {
    kit_set_mode(kKitTextMode80);
    kit_reset();
}

void enable_svga() { (void)kit_svga_init(1); }
