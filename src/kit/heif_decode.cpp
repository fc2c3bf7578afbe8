#include "kit/heif_decode.h"

#include <libheif/heif.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

namespace kit {
namespace {

struct ContextFree {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleFree {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageFree {
    void operator()(heif_image* i) const { heif_image_release(i); }
};
using Context = std::unique_ptr<heif_context, ContextFree>;
using Handle = std::unique_ptr<heif_image_handle, HandleFree>;
using Image = std::unique_ptr<heif_image, ImageFree>;

// libheif's default limits allow pictures far larger than the kit shows; its own refusal then
// comes before it sets memory aside.
constexpr int kLargestSide = static_cast<int>(kMaxPhotoSide);

// The context over the bytes (which outlive it) and its primary picture; null handle on failure.
Handle open_primary(std::span<const std::uint8_t> bytes, Context& context, std::string& error) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "too large";
        return nullptr;
    }
    context.reset(heif_context_alloc());
    if (!context) {
        error = "out of memory";
        return nullptr;
    }
    heif_context_set_maximum_image_size_limit(context.get(), kLargestSide);
    heif_error e = heif_context_read_from_memory_without_copy(context.get(), bytes.data(), bytes.size(), nullptr);
    if (e.code != heif_error_Ok) {
        error = e.message;
        return nullptr;
    }
    heif_image_handle* handle = nullptr;
    e = heif_context_get_primary_image_handle(context.get(), &handle);
    if (e.code != heif_error_Ok) {
        error = e.message;
        return nullptr;
    }
    return Handle(handle);
}

std::uint8_t on_black(std::uint32_t channel, std::uint32_t alpha) {
    return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
}

}  // namespace

HeifHeader heif_read_header(std::span<const std::uint8_t> bytes) {
    HeifHeader out;
    const int probe = static_cast<int>(std::min<std::size_t>(bytes.size(), 64));
    const heif_filetype_result type = heif_check_filetype(bytes.data(), probe);
    if (type == heif_filetype_no || type == heif_filetype_maybe) return out;
    const heif_brand2 brand = heif_read_main_brand(bytes.data(), probe);
    const bool avif = brand == heif_fourcc_to_brand("avif") || brand == heif_fourcc_to_brand("avis");
    out.name = avif ? "AVIF" : "HEIC";
    if (type == heif_filetype_yes_unsupported) {
        out.result = HeifHeaderResult::Unsupported;
        return out;
    }
    Context context;
    const Handle handle = open_primary(bytes, context, out.error);
    if (!handle) {
        out.result = HeifHeaderResult::Damaged;
        return out;
    }
    const heif_compression_format coding = avif ? heif_compression_AV1 : heif_compression_HEVC;
    if (heif_have_decoder_for_format(coding) == 0) {
        out.result = HeifHeaderResult::Unsupported;
        return out;
    }
    out.width = heif_image_handle_get_width(handle.get());
    out.height = heif_image_handle_get_height(handle.get());
    out.result = out.width > 0 && out.height > 0 ? HeifHeaderResult::Ok : HeifHeaderResult::Damaged;
    return out;
}

bool heif_decode(std::span<const std::uint8_t> bytes, TrueColourPicture& out, std::string& error) {
    out = TrueColourPicture{};
    Context context;
    const Handle handle = open_primary(bytes, context, error);
    if (!handle) return false;
    const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
    heif_image* decoded = nullptr;
    const heif_error e = heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB,
                                           alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr);
    const Image image(decoded);
    if (e.code != heif_error_Ok || !image) {
        error = e.message;
        return false;
    }
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (width != heif_image_handle_get_width(handle.get()) || height != heif_image_handle_get_height(handle.get()) ||
        !photo_size_ok(width, height)) {
        error = "the decoded picture is not the size its header said";
        return false;
    }
    int stride = 0;
    const std::uint8_t* pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    if (pixels == nullptr || stride < width * (alpha ? 4 : 3)) {
        error = "no picture decoded";
        return false;
    }
    out.width = width;
    out.height = height;
    out.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    std::uint8_t* to = out.rgb.data();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        if (!alpha) {
            std::memcpy(to, from, static_cast<std::size_t>(width) * 3);
            to += static_cast<std::size_t>(width) * 3;
            continue;
        }
        for (int x = 0; x < width; ++x, from += 4, to += 3) {
            to[0] = on_black(from[0], from[3]);
            to[1] = on_black(from[1], from[3]);
            to[2] = on_black(from[2], from[3]);
        }
    }
    return true;
}

}  // namespace kit
