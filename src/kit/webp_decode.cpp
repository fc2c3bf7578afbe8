#include "kit/webp_decode.h"

#include <webp/decode.h>

namespace kit {

bool webp_decode(std::span<const std::uint8_t> bytes, TrueColourPicture& out, std::string& error) {
    out = TrueColourPicture{};
    error.clear();
    WebPDecoderConfig config;
    if (WebPInitDecoderConfig(&config) == 0) {
        error = "libwebp is not the version this program was built with";
        return false;
    }
    if (WebPGetFeatures(bytes.data(), bytes.size(), &config.input) != VP8_STATUS_OK) {
        error = "not a WebP libwebp can read";
        return false;
    }
    const WebPBitstreamFeatures& f = config.input;
    if (f.has_alpha != 0) return false;
    if (f.has_animation != 0 || !photo_size_ok(f.width, f.height)) {
        error = "the picture is not the still picture its header said";
        return false;
    }
    const std::size_t row_bytes = static_cast<std::size_t>(f.width) * 3;
    PixelBytes rgb(row_bytes * static_cast<std::size_t>(f.height));
    // On the decoding thread alone: a worker thread of libwebp's own bought nothing on the median
    // and, waiting for a core on a busy machine, made the slowest shows a third slower.
    config.options.use_threads = 0;
    config.output.colorspace = MODE_RGB;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = rgb.data();
    config.output.u.RGBA.stride = static_cast<int>(row_bytes);
    config.output.u.RGBA.size = rgb.size();
    const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) {
        error = status == VP8_STATUS_NOT_ENOUGH_DATA ? "the file ends early" : "libwebp cannot decode it";
        return false;
    }
    out.width = f.width;
    out.height = f.height;
    out.rgb = std::move(rgb);
    return true;
}

}  // namespace kit
