// GIF pictures: the first frame on its logical screen, centred and scaled to fit the current mode.
#include <vector>

#include "kit/gif_format.h"
#include "kit/kit.h"
#include "kit/picture.h"
#include "pc/video.h"

int kit_show_gif(const char* path, int) {
    if (path == nullptr || pc::video_mode().kind != pc::ModeKind::Graphics) return -1;
    // Kept between calls: a fresh buffer the size of a picture costs page faults on every call.
    static std::vector<std::uint8_t> file;
    if (!kit::read_file(path, file)) return -1;
    static kit::Picture picture;
    picture.palette_size = 0;
    const kit::GifResult result = kit::decode_gif(file, picture);
    if (result == kit::GifResult::Unreadable) return -1;
    kit::load_palette(picture);
    kit::draw_fitted(picture);
    return result == kit::GifResult::Complete ? 0 : -2;
}
