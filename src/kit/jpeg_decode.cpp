#include "kit/jpeg_decode.h"

#include <turbojpeg.h>

#include <climits>
#include <memory>

namespace kit {
namespace {

struct HandleFree {
    void operator()(void* h) const { tjDestroy(h); }
};
using Handle = std::unique_ptr<void, HandleFree>;

// The scalings tried, smallest first.
constexpr tjscalingfactor kScalings[] = {{1, 8}, {1, 4}, {1, 2}, {1, 1}};

}  // namespace

bool jpeg_decode(std::span<const std::uint8_t> bytes, int at_least_w, int at_least_h, TrueColourPicture& out,
                 std::string& error) {
    out = TrueColourPicture{};
    if (bytes.size() > static_cast<std::size_t>(ULONG_MAX)) {
        error = "too large";
        return false;
    }
    const Handle handle(tjInitDecompress());
    if (!handle) {
        error = tjGetErrorStr2(nullptr);
        return false;
    }
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), &width, &height,
                            &subsampling, &colourspace) != 0) {
        error = tjGetErrorStr2(handle.get());
        return false;
    }
    if (!photo_size_ok(width, height)) {
        error = "the picture is larger than its header said";
        return false;
    }
    tjscalingfactor scaling = kScalings[3];
    if (at_least_w > 0 && at_least_h > 0)
        for (const tjscalingfactor s : kScalings)
            if (TJSCALED(width, s) >= at_least_w && TJSCALED(height, s) >= at_least_h) {
                scaling = s;
                break;
            }
    const int w = TJSCALED(width, scaling), h = TJSCALED(height, scaling);
    PixelBytes rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    // A warning (data cut short, a corrupt segment) still gives the whole picture, its missing part
    // grey, as other JPEG readers show it; only an error leaves nothing to show.
    if (tjDecompress2(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), rgb.data(), w, w * 3, h,
                      TJPF_RGB, 0) != 0 &&
        tjGetErrorCode(handle.get()) != TJERR_WARNING) {
        error = tjGetErrorStr2(handle.get());
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgb = std::move(rgb);
    return true;
}

}  // namespace kit
