// GIF pictures: the first frame on its logical screen, centred and scaled to fit the current mode.
// SDL2_image gives the first frame alone; the kit puts it at its place on the logical screen.
#include <algorithm>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "kit/picture.h"
#include "kit/sdl_decode.h"
#include "pc/video.h"

namespace {

constexpr std::size_t kSignatureBytes = 6;
constexpr std::size_t kScreenDescriptorBytes = 7;
constexpr std::size_t kImageDescriptorBytes = 9;
constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr std::uint8_t kExtensionIntroducer = 0x21;
constexpr std::uint8_t kColourTableFlag = 0x80;
constexpr std::uint8_t kColourTableSizeMask = 0x07;

std::size_t word_at(const std::vector<std::uint8_t>& b, std::size_t offset) {
    return static_cast<std::size_t>(b[offset] | (b[offset + 1] << 8));
}

// The logical screen and where the first frame sits on it.
struct FirstFrame {
    long screen_w = 0, screen_h = 0;
    std::uint8_t background = 0;
    long left = 0, top = 0, width = 0, height = 0;
};

// Finds the first frame's descriptor, so that its size is checked before any decoder allocates
// for it. False for a file that ends before its first frame or whose frame is larger than the kit
// accepts.
bool find_first_frame(const std::vector<std::uint8_t>& b, FirstFrame& frame) {
    std::size_t at = kSignatureBytes + kScreenDescriptorBytes;
    if (b.size() < at || b[0] != 'G' || b[1] != 'I' || b[2] != 'F') return false;
    frame.screen_w = static_cast<long>(word_at(b, kSignatureBytes));
    frame.screen_h = static_cast<long>(word_at(b, kSignatureBytes + 2));
    const std::uint8_t screen_flags = b[kSignatureBytes + 4];
    frame.background = b[kSignatureBytes + 5];
    if (screen_flags & kColourTableFlag) at += 3u << ((screen_flags & kColourTableSizeMask) + 1);
    while (at < b.size()) {
        if (b[at] == kImageSeparator) {
            if (at + kImageDescriptorBytes >= b.size()) return false;
            frame.left = static_cast<long>(word_at(b, at + 1));
            frame.top = static_cast<long>(word_at(b, at + 3));
            frame.width = static_cast<long>(word_at(b, at + 5));
            frame.height = static_cast<long>(word_at(b, at + 7));
            return kit::picture_size_ok(frame.width, frame.height);
        }
        if (b[at] != kExtensionIntroducer) return false;
        at += 2;  // introducer and label, then sub-blocks until an empty one
        while (at < b.size() && b[at] != 0) at += 1u + b[at];
        ++at;
    }
    return false;
}

// Puts the decoded frame at its place on the logical screen, the rest in the background colour.
// A frame that does not lie inside a screen of an acceptable size is shown on its own.
void place_on_screen(const FirstFrame& frame, kit::Picture& picture) {
    if (picture.width != frame.width || picture.height != frame.height) return;
    if (!kit::picture_size_ok(frame.screen_w, frame.screen_h)) return;
    if (frame.left + frame.width > frame.screen_w || frame.top + frame.height > frame.screen_h) return;
    if (frame.screen_w == frame.width && frame.screen_h == frame.height) return;
    const auto screen_w = static_cast<std::size_t>(frame.screen_w);
    const auto frame_w = static_cast<std::size_t>(frame.width);
    std::vector<std::uint8_t> canvas(screen_w * static_cast<std::size_t>(frame.screen_h), frame.background);
    for (std::size_t row = 0; row < static_cast<std::size_t>(frame.height); ++row)
        std::copy_n(picture.indices.begin() + static_cast<std::ptrdiff_t>(row * frame_w), frame_w,
                    canvas.begin() + static_cast<std::ptrdiff_t>((row + static_cast<std::size_t>(frame.top)) * screen_w +
                                                                 static_cast<std::size_t>(frame.left)));
    picture.indices = std::move(canvas);
    picture.width = static_cast<int>(frame.screen_w);
    picture.height = static_cast<int>(frame.screen_h);
}

}  // namespace

int kit_show_gif(const char* path, int) {
    if (path == nullptr || pc::video_mode().kind != pc::ModeKind::Graphics) return -1;
    std::vector<std::uint8_t> file;
    FirstFrame frame;
    if (!kit::read_file(path, file) || !find_first_frame(file, frame)) return -1;
    kit::Picture picture;
    if (!kit::sdl_decode(file, kit::SdlFormat::Gif, picture)) return -1;
    place_on_screen(frame, picture);
    kit::load_palette(picture);
    kit::draw_fitted(picture);
    return 0;
}
