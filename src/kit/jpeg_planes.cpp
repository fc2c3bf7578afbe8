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

// libjpeg reports an error by calling error_exit, which must not return: it jumps back to
// decode_raw's setjmp. A warning (data cut short, a corrupt segment) is not printed and still
// gives the whole picture, its missing part grey, as jpeg_decode shows it.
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

enum class Raw { Decoded, NotPlanes, Failed };

// Each plane's rows as libjpeg writes them: whole blocks across, whole block rows down.
struct PlaneRows {
    std::size_t pitch = 0, rows = 0, at = 0;
};

// Only trivially destructible objects live here: libjpeg's errors jump across it. out.bytes is
// the caller's, and is resized before the decoding starts.
Raw decode_raw(const std::uint8_t* data, unsigned long size, int at_least_w, int at_least_h, JpegPlanes& out,
               ErrorJump& error) {
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jump_back;
    error.manager.output_message = stay_silent;
    error.message[0] = '\0';
    if (setjmp(error.back) != 0) {
        jpeg_destroy_decompress(&info);
        return Raw::Failed;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE && info.num_components == 1;
    const bool ycc = info.jpeg_color_space == JCS_YCbCr && info.num_components == 3;
    if (!photo_size_ok(static_cast<int>(info.image_width), static_cast<int>(info.image_height))) {
        std::snprintf(error.message, sizeof error.message, "the picture is larger than its header said");
        jpeg_destroy_decompress(&info);
        return Raw::Failed;
    }
    if (!grey && !ycc) {
        jpeg_destroy_decompress(&info);
        return Raw::NotPlanes;
    }
    info.raw_data_out = TRUE;
    info.scale_num = 1;
    for (const unsigned d : kDenominators) {
        info.scale_denom = d;
        jpeg_calc_output_dimensions(&info);
        if (static_cast<int>(info.output_width) >= at_least_w && static_cast<int>(info.output_height) >= at_least_h)
            break;
    }
    // Every plane must cover the fit, each sample a whole number of the picture's pixels across
    // and down (the last ones reaching past its edge where its sides are no multiple of that).
    const auto across = static_cast<unsigned>(info.max_h_samp_factor * DCTSIZE);
    const auto down = static_cast<unsigned>(info.max_v_samp_factor * DCTSIZE);
    PlaneRows rows[3];
    std::size_t total = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& comp = info.comp_info[c];
        const auto h = static_cast<unsigned>(comp.h_samp_factor * comp.DCT_scaled_size);
        const auto v = static_cast<unsigned>(comp.v_samp_factor * comp.DCT_scaled_size);
        if (v > 16 || across % h != 0 || down % v != 0 || static_cast<int>(comp.downsampled_width) < at_least_w ||
            static_cast<int>(comp.downsampled_height) < at_least_h) {
            jpeg_destroy_decompress(&info);
            return Raw::NotPlanes;
        }
        const std::size_t rows_a_call = v;
        PlaneView& plane = out.view.plane[c];
        plane.width = static_cast<int>(comp.downsampled_width);
        plane.height = static_cast<int>(comp.downsampled_height);
        plane.step_x = static_cast<int>(across / h);
        plane.step_y = static_cast<int>(down / v);
        rows[c].pitch = static_cast<std::size_t>(comp.width_in_blocks) * static_cast<std::size_t>(comp.DCT_scaled_size);
        rows[c].rows = (comp.downsampled_height + rows_a_call - 1) / rows_a_call * rows_a_call + rows_a_call;
        rows[c].at = total;
        total += rows[c].pitch * rows[c].rows;
    }
    out.bytes.resize(total);
    jpeg_start_decompress(&info);
    // One call reads one row of blocks of every plane: at most 2 x 8 rows each.
    JSAMPROW pointers[3][16];
    JSAMPARRAY planes[3] = {pointers[0], pointers[1], pointers[2]};
    const auto lines = static_cast<JDIMENSION>(info.max_v_samp_factor * info.min_DCT_scaled_size);
    for (std::size_t call = 0; info.output_scanline < info.output_height; ++call) {
        for (int c = 0; c < info.num_components; ++c) {
            const auto v = static_cast<std::size_t>(info.comp_info[c].v_samp_factor) *
                           static_cast<std::size_t>(info.comp_info[c].DCT_scaled_size);
            const std::size_t first = std::min(call * v, rows[c].rows - v);
            for (std::size_t r = 0; r < v; ++r)
                pointers[c][r] = out.bytes.data() + rows[c].at + (first + r) * rows[c].pitch;
        }
        if (jpeg_read_raw_data(&info, planes, lines) == 0) break;  // suspended: not with a memory source
    }
    jpeg_finish_decompress(&info);
    out.view.count = info.num_components;
    out.view.width = static_cast<int>(info.image_width);
    out.view.height = static_cast<int>(info.image_height);
    for (int c = 0; c < info.num_components; ++c) {
        out.view.plane[c].pixels = out.bytes.data() + rows[c].at;
        out.view.plane[c].pitch = rows[c].pitch;
    }
    jpeg_destroy_decompress(&info);
    return Raw::Decoded;
}

}  // namespace

bool jpeg_decode_planes(std::span<const std::uint8_t> bytes, int at_least_w, int at_least_h, JpegPlanes& out,
                        std::string& error) {
    out = JpegPlanes{};
    error.clear();
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(ULONG_MAX)) {
        error = bytes.empty() ? "empty" : "too large";
        return false;
    }
    ErrorJump jump;
    const Raw raw =
        decode_raw(bytes.data(), static_cast<unsigned long>(bytes.size()), at_least_w, at_least_h, out, jump);
    if (raw == Raw::Decoded) return true;
    if (raw == Raw::Failed) error = jump.message[0] != '\0' ? jump.message : "the decoder failed";
    out = JpegPlanes{};
    return false;
}

}  // namespace kit
