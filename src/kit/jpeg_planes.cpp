// A JPEG's planes through libjpeg's own interface (its raw data out), which turbojpeg does not
// reach: at a reduced scaling libjpeg decodes chroma stored at half resolution with twice the
// luma's transform size, so a phone photo's Cb and Cr at a half, a quarter or an eighth come out
// at the luma's size, each sample as whole a decode makes it, and the fit rounds the colours once.
#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>

// After the two it leans on: size_t and FILE.
#include <jpeglib.h>

#include "kit/jpeg_decode.h"

namespace kit {
namespace {

// libjpeg reports an error by calling error_exit, which must not return: it jumps back to the
// setjmp of the call into libjpeg (start, read_band). A warning (data cut short, a corrupt segment) is not printed and
// still gives the whole picture, its missing part grey, as jpeg_decode shows it.
struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jump_back(j_common_ptr info) {
    auto* e = reinterpret_cast<ErrorJump*>(info->err);
    (*info->err->format_message)(info, e->message);
    std::longjmp(e->back, 1);
}
void stay_silent(j_common_ptr) {}

// The scalings tried, smallest first, as jpeg_decode takes them.
constexpr unsigned kDenominators[] = {8, 4, 2, 1};

enum class Start { Decoding, NotPlanes, Failed };

}  // namespace

// libjpeg's state, its error's way back beside it (info.err points there: it does not move).
struct JpegPlaneDecoder {
    jpeg_decompress_struct info{};
    ErrorJump error{};
    bool created = false;
};

void JpegPlaneDecoderEnd::operator()(JpegPlaneDecoder* d) const {
    if (d != nullptr && d->created) jpeg_destroy_decompress(&d->info);
    delete d;
}

namespace {

// Only trivially destructible objects live in the two functions below: libjpeg's errors jump
// back across them.
Start start(JpegPlaneDecoder& d, const std::uint8_t* data, unsigned long size, int at_least_w, int at_least_h,
            PlaneBands& bands) {
    jpeg_decompress_struct& info = d.info;
    info.err = jpeg_std_error(&d.error.manager);
    d.error.manager.error_exit = jump_back;
    d.error.manager.output_message = stay_silent;
    d.error.message[0] = '\0';
    if (setjmp(d.error.back) != 0) return Start::Failed;
    jpeg_create_decompress(&info);
    d.created = true;
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    if (!photo_size_ok(static_cast<int>(info.image_width), static_cast<int>(info.image_height))) {
        std::snprintf(d.error.message, sizeof d.error.message, "the picture is larger than its header said");
        return Start::Failed;
    }
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE && info.num_components == 1;
    const bool ycc = info.jpeg_color_space == JCS_YCbCr && info.num_components == 3;
    if (!grey && !ycc) return Start::NotPlanes;
    info.raw_data_out = TRUE;
    info.scale_num = 1;
    for (const unsigned denominator : kDenominators) {
        info.scale_denom = denominator;
        jpeg_calc_output_dimensions(&info);
        if (static_cast<int>(info.output_width) >= at_least_w && static_cast<int>(info.output_height) >= at_least_h)
            break;
    }
    // Every plane must cover the fit, each sample a whole number of the picture's pixels across
    // and down (the last ones reaching past its edge where its sides are no multiple of that).
    const auto across = static_cast<unsigned>(info.max_h_samp_factor * DCTSIZE);
    const auto down = static_cast<unsigned>(info.max_v_samp_factor * DCTSIZE);
    bands.shape.count = info.num_components;
    bands.shape.width = static_cast<int>(info.image_width);
    bands.shape.height = static_cast<int>(info.image_height);
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& comp = info.comp_info[c];
        const auto h = static_cast<unsigned>(comp.h_samp_factor * comp.DCT_scaled_size);
        const auto v = static_cast<unsigned>(comp.v_samp_factor * comp.DCT_scaled_size);
        if (v > static_cast<unsigned>(kMaxBandRows) || across % h != 0 || down % v != 0 ||
            static_cast<int>(comp.downsampled_width) < at_least_w ||
            static_cast<int>(comp.downsampled_height) < at_least_h)
            return Start::NotPlanes;
        PlaneView& plane = bands.shape.plane[c];
        plane.width = static_cast<int>(comp.downsampled_width);
        plane.height = static_cast<int>(comp.downsampled_height);
        plane.step_x = static_cast<int>(across / h);
        plane.step_y = static_cast<int>(down / v);
        // libjpeg writes whole blocks across.
        plane.pitch = static_cast<std::size_t>(comp.width_in_blocks) * static_cast<std::size_t>(comp.DCT_scaled_size);
        bands.band_rows[c] = static_cast<int>(v);
    }
    jpeg_start_decompress(&info);
    return Start::Decoding;
}

// One band: a row of blocks of every plane. False when the decoder fails or has no more rows.
bool read_band(void* decoder, std::uint8_t** rows[3]) {
    JpegPlaneDecoder& d = *static_cast<JpegPlaneDecoder*>(decoder);
    if (setjmp(d.error.back) != 0) return false;
    if (d.info.output_scanline >= d.info.output_height) {
        std::snprintf(d.error.message, sizeof d.error.message, "no more rows");
        return false;
    }
    const auto lines = static_cast<JDIMENSION>(d.info.max_v_samp_factor * d.info.min_DCT_scaled_size);
    return jpeg_read_raw_data(&d.info, rows, lines) > 0;  // none: suspended, never from memory
}

}  // namespace

JpegPlanes open_jpeg_planes(std::span<const std::uint8_t> bytes, int at_least_w, int at_least_h, PlaneBands& bands,
                            std::string& error) {
    bands = PlaneBands{};
    error.clear();
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(ULONG_MAX)) {
        error = bytes.empty() ? "empty" : "too large";
        return nullptr;
    }
    JpegPlanes decoder(new JpegPlaneDecoder);
    const Start started =
        start(*decoder, bytes.data(), static_cast<unsigned long>(bytes.size()), at_least_w, at_least_h, bands);
    if (started == Start::Decoding) {
        bands.read = read_band;
        bands.decoder = decoder.get();
        return decoder;
    }
    if (started == Start::Failed) error = jpeg_planes_error(*decoder);
    bands = PlaneBands{};
    return nullptr;
}

std::string jpeg_planes_error(const JpegPlaneDecoder& decoder) {
    return decoder.error.message[0] != '\0' ? decoder.error.message : "the decoder failed";
}

}  // namespace kit
