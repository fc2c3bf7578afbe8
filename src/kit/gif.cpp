// GIF pictures: the first frame, centred and scaled to fit the current mode.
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

// Checks the size of the first frame before any decoder allocates for it. False for a file that
// ends before its first frame or whose frame is larger than the kit accepts.
bool first_frame_size_ok(const std::vector<std::uint8_t>& b) {
    std::size_t at = kSignatureBytes + kScreenDescriptorBytes;
    if (b.size() < at || b[0] != 'G' || b[1] != 'I' || b[2] != 'F') return false;
    const std::uint8_t screen_flags = b[kSignatureBytes + 4];
    if (screen_flags & kColourTableFlag) at += 3u << ((screen_flags & kColourTableSizeMask) + 1);
    while (at < b.size()) {
        if (b[at] == kImageSeparator) {
            if (at + kImageDescriptorBytes >= b.size()) return false;
            return kit::picture_size_ok(static_cast<long>(word_at(b, at + 5)), static_cast<long>(word_at(b, at + 7)));
        }
        if (b[at] != kExtensionIntroducer) return false;
        at += 2;  // introducer and label, then sub-blocks until an empty one
        while (at < b.size() && b[at] != 0) at += 1u + b[at];
        ++at;
    }
    return false;
}

}  // namespace

int kit_show_gif(const char* path, int) {
    if (path == nullptr || pc::video_mode().kind != pc::ModeKind::Graphics) return -1;
    std::vector<std::uint8_t> file;
    if (!kit::read_file(path, file) || !first_frame_size_ok(file)) return -1;
    kit::Picture picture;
    if (!kit::sdl_decode(file, kit::SdlFormat::Gif, picture)) return -1;
    kit::load_palette(picture);
    kit::draw_fitted(picture);
    return 0;
}
