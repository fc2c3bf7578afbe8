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

// A file's header as turbojpeg reads it; false (error set) when it cannot be read or gives a
// refused size.
struct Header {
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
};
bool read_header(void* handle, std::span<const std::uint8_t> bytes, Header& h, std::string& error) {
    if (bytes.size() > static_cast<std::size_t>(ULONG_MAX)) {
        error = "too large";
        return false;
    }
    if (tjDecompressHeader3(handle, bytes.data(), static_cast<unsigned long>(bytes.size()), &h.width, &h.height,
                            &h.subsampling, &h.colourspace) != 0) {
        error = tjGetErrorStr2(handle);
        return false;
    }
    if (!photo_size_ok(h.width, h.height)) {
        error = "the picture is larger than its header said";
        return false;
    }
    return true;
}

// A warning (data cut short, a corrupt segment) still gives the whole picture, its missing part
// grey, as other JPEG readers show it; only an error leaves nothing to show.
bool decoded(void* handle, int result, std::string& error) {
    if (result == 0 || tjGetErrorCode(handle) == TJERR_WARNING) return true;
    error = tjGetErrorStr2(handle);
    return false;
}

}  // namespace

bool jpeg_decode(std::span<const std::uint8_t> bytes, int at_least_w, int at_least_h, TrueColourPicture& out, int& step,
                 std::string& error) {
    out = TrueColourPicture{};
    step = 1;
    const Handle handle(tjInitDecompress());
    if (!handle) {
        error = tjGetErrorStr2(nullptr);
        return false;
    }
    Header header;
    if (!read_header(handle.get(), bytes, header, error)) return false;
    tjscalingfactor scaling = kScalings[3];
    if (at_least_w > 0 && at_least_h > 0)
        for (const tjscalingfactor s : kScalings)
            if (TJSCALED(header.width, s) >= at_least_w && TJSCALED(header.height, s) >= at_least_h) {
                scaling = s;
                break;
            }
    const int w = TJSCALED(header.width, scaling), h = TJSCALED(header.height, scaling);
    PixelBytes rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    if (!decoded(handle.get(),
                 tjDecompress2(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), rgb.data(), w,
                               w * 3, h, TJPF_RGB, 0),
                 error))
        return false;
    out.width = w;
    out.height = h;
    step = scaling.denom;
    out.rgb = std::move(rgb);
    return true;
}

}  // namespace kit
