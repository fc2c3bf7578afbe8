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

bool jpeg_decode_planes(std::span<const std::uint8_t> bytes, int at_least_w, int at_least_h, JpegPlanes& out,
                        std::string& error) {
    out = JpegPlanes{};
    error.clear();
    const Handle handle(tjInitDecompress());
    if (!handle) {
        error = tjGetErrorStr2(nullptr);
        return false;
    }
    Header h;
    if (!read_header(handle.get(), bytes, h, error)) return false;
    const bool grey = h.colourspace == TJCS_GRAY && h.subsampling == TJSAMP_GRAY;
    if ((h.colourspace != TJCS_YCbCr && !grey) || h.subsampling < 0 || h.subsampling >= TJ_NUMSAMP) return false;
    const int count = grey ? 1 : 3;
    // The smallest scaling whose luma still covers the fit, as jpeg_decode takes it; its chroma
    // planes must cover it too. (Chroma at half resolution would need twice the scaling: a 12 MP
    // phone photo's planes decoded whole take 1.7 times as long as its RGB at a half.)
    int w = 0, ht = 0;
    for (const tjscalingfactor s : kScalings) {
        w = TJSCALED(h.width, s);
        ht = TJSCALED(h.height, s);
        if (w >= at_least_w && ht >= at_least_h) break;
    }
    for (int c = 1; c < count; ++c)
        if (tjPlaneWidth(c, w, h.subsampling) < at_least_w || tjPlaneHeight(c, ht, h.subsampling) < at_least_h)
            return false;
    unsigned char* planes[3] = {};
    int strides[3] = {};
    std::size_t sizes[3] = {}, total = 0;
    for (int c = 0; c < count; ++c) {
        strides[c] = tjPlaneWidth(c, w, h.subsampling);
        sizes[c] = static_cast<std::size_t>(strides[c]) * static_cast<std::size_t>(tjPlaneHeight(c, ht, h.subsampling));
        total += sizes[c];
    }
    out.bytes.resize(total);
    for (std::size_t c = 0, at = 0; c < static_cast<std::size_t>(count); at += sizes[c], ++c)
        planes[c] = out.bytes.data() + at;
    if (!decoded(handle.get(),
                 tjDecompressToYUVPlanes(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), planes,
                                         w, strides, ht, 0),
                 error)) {
        out = JpegPlanes{};
        return false;
    }
    out.view.count = count;
    out.view.width = w;
    out.view.height = ht;
    for (int c = 0; c < count; ++c) {
        PlaneView& plane = out.view.plane[c];
        plane.pixels = planes[c];
        plane.width = strides[c];
        plane.height = tjPlaneHeight(c, ht, h.subsampling);
        plane.pitch = static_cast<std::size_t>(strides[c]);
        plane.step_x = c == 0 ? 1 : tjMCUWidth[h.subsampling] / 8;
        plane.step_y = c == 0 ? 1 : tjMCUHeight[h.subsampling] / 8;
    }
    return true;
}

bool jpeg_decode(std::span<const std::uint8_t> bytes, int at_least_w, int at_least_h, TrueColourPicture& out,
                 std::string& error) {
    out = TrueColourPicture{};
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
    out.rgb = std::move(rgb);
    return true;
}

}  // namespace kit
