// PCX pictures: the header, the mode that suits it, and drawing.
//
// SDL2_image decodes the 8-bit files. It reads the 1-bit planar layouts wrongly when the width is
// not a multiple of 8 (the last pixels of each row), gives 1-bit files the header's colours, does
// not know the packed 2- and 4-bit layouts, looks for the 256-colour palette by scanning for the
// first byte 12 after the data rather than at its place before the end of the file, and asks for
// an impossible allocation when the scan lines are longer than its rows. So the kit decodes the
// layouts below 8 bits (and damaged 8-bit files) itself and always takes the palette from the file.
#include <cstring>
#include <limits>
#include <vector>

#include "kit/kit.h"
#include "kit/mode_table.h"
#include "kit/pcx_format.h"
#include "kit/picture.h"
#include "kit/sdl_decode.h"
#include "pc/dos_file.h"
#include "pc/video.h"

namespace {

// SDL2_image mis-sizes its buffers for scan lines longer than the rows of the surface it makes
// (rows padded to 4 bytes), so those files go to the kit's own decoder too.
bool sdl_reads_right(const kit::PcxHeader& h) {
    const long padded_row = (h.width() + 3) / 4 * 4;
    return h.bits_per_pixel == 8 && h.planes == 1 && h.encoding == 1 && h.bytes_per_line <= padded_row;
}

}  // namespace

int kit_pcx_header(const char* path, std::uint8_t* header) {
    if (path == nullptr || header == nullptr) return -1;
    pc::DosFile file;
    if (!file.open(path)) return -1;
    std::uint8_t bytes[kPcxHeaderBytes];
    if (file.read(bytes, kPcxHeaderBytes) != kPcxHeaderBytes) return -1;
    std::memcpy(header, bytes, kPcxHeaderBytes);
    return bytes[0] == kit::kPcxMaker ? 0 : -1;
}

int kit_pcx_mode(const std::uint8_t* header) {
    if (header == nullptr || header[0] != kit::kPcxMaker) return -1;
    const kit::PcxHeader h = kit::parse_pcx_header(header);
    const int colours = kit::pcx_colours(h);
    if (colours == 0 || h.width() < 1 || h.height() < 1) return -1;
    // An SVGA mode is chosen only for a picture that no standard mode can show: a 16-colour
    // 640 x 400 picture belongs in the VGA's 640 x 480 mode, not in SVGA's 640 x 400, which
    // would leave it unshown whenever SVGA is off.
    int best = -1;
    bool best_svga = true;
    long best_pixels = std::numeric_limits<long>::max();
    int best_colours = 0;
    for (const kit::ModeInfo& mode : kit::mode_table()) {
        if (mode.kind != pc::ModeKind::Graphics || mode.colours < colours) continue;
        if (mode.width < h.width() || mode.height < h.height()) continue;
        const long pixels = static_cast<long>(mode.width) * mode.height;
        const bool better = best < 0 || (best_svga && !mode.svga) ||
                            (best_svga == mode.svga &&
                             (pixels < best_pixels || (pixels == best_pixels && mode.colours < best_colours)));
        if (better) {
            best = mode.number;
            best_svga = mode.svga;
            best_pixels = pixels;
            best_colours = mode.colours;
        }
    }
    return best;
}

int kit_show_pcx(const char* path, int) {
    if (path == nullptr || pc::video_mode().kind != pc::ModeKind::Graphics) return -1;
    // Kept between calls: a fresh buffer the size of a picture costs page faults on every call.
    static std::vector<std::uint8_t> file;
    if (!kit::read_file(path, file) || file.size() < kPcxHeaderBytes || file[0] != kit::kPcxMaker) return -1;
    const kit::PcxHeader h = kit::parse_pcx_header(file.data());
    if (!kit::pcx_decodable(h)) return -1;

    static kit::Picture picture;
    picture.palette_size = 0;
    bool complete = false;
    if (sdl_reads_right(h)) {
        complete = kit::sdl_decode_pcx(file, picture);
        if (complete) kit::pcx_palette(file, h, picture);
    }
    // What SDL2_image cannot read right, or cannot read at all (a damaged file: shown as far as
    // it goes).
    if (!complete) complete = kit::decode_pcx(file, h, picture);
    kit::load_palette(picture);
    kit::draw_at(picture, h.xmin, h.ymin);
    return complete ? 0 : -2;
}
