// The kit's use of libjpeg-turbo: decoding a JPEG held in memory at the smallest of its DCT
// scalings (1/8, 1/4, 1/2, or whole) that is still at least the size it will be shown at, so a
// 12-megapixel photo is decoded at a quarter of its pixels or fewer. turbojpeg's types stay
// inside jpeg_decode.cpp, libjpeg's inside jpeg_planes.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "kit/picture.h"
#include "kit/true_colour.h"

namespace kit {

// Decodes the JPEG into out, scaled down by the largest factor that keeps it at least at_least_w x
// at_least_h (as stored, before any turn); 0 for either keeps it whole. The caller has checked the
// header's size (read_photo_header, photo_size_ok). A JPEG cut short decodes with its missing part
// grey, as libjpeg makes it. step gets the scaling's denominator: each pixel of out stands for
// step x step of the picture's, the last column and row for what is left (out's sides are rounded
// up). False when the decoder fails (error gets its message); out is then empty.
bool jpeg_decode(std::span<const std::uint8_t> bytes, int at_least_w, int at_least_h, TrueColourPicture& out, int& step,
                 std::string& error);

// A JPEG's planes being decoded (libjpeg's state, inside jpeg_planes.cpp), ended when dropped.
struct JpegPlaneDecoder;
struct JpegPlaneDecoderEnd {
    void operator()(JpegPlaneDecoder* decoder) const;
};
using JpegPlanes = std::unique_ptr<JpegPlaneDecoder, JpegPlaneDecoderEnd>;

// Starts decoding a YCbCr or grey JPEG into its planes, before any conversion into red, green and
// blue, at the scaling jpeg_decode would take for at_least_w x at_least_h: bands gets their shape
// and the read that decodes them a band of rows at a time (while the decoder lives). Chroma
// stored at half resolution comes out at the luma's size at a half, a quarter or an eighth
// (libjpeg decodes it with the larger transform), at its own samples when whole. Null with error
// empty when the file holds its colours in another way (RGB, CMYK), or a plane at that scaling is
// smaller than that (chroma at half resolution, decoded whole to be shown at more than its
// samples): jpeg_decode shows it. Null with error set when the decoder fails.
JpegPlanes open_jpeg_planes(std::span<const std::uint8_t> bytes, int at_least_w, int at_least_h, PlaneBands& bands,
                            std::string& error);

// Why the decoder's last read failed.
std::string jpeg_planes_error(const JpegPlaneDecoder& decoder);

}  // namespace kit
