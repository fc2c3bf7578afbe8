// The kit's use of libheif: reading HEIF files (HEIC, as phones write them, and AVIF) held in
// memory, their primary picture's size and the picture itself, upright (libheif turns and mirrors
// it as the file's irot and imir say). libheif's types stay inside heif_decode.cpp.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "kit/picture.h"

namespace kit {

enum class HeifHeaderResult {
    Ok,           // the primary picture's size read
    Unknown,      // the bytes begin as no HEIF file
    Damaged,      // a HEIF file whose boxes cannot be read, or without a primary picture
    Unsupported,  // a HEIF file of a coding this system's libheif has no decoder for
};

struct HeifHeader {
    HeifHeaderResult result = HeifHeaderResult::Unknown;
    const char* name = "HEIF";  // "AVIF" for an AV1 file, "HEIC" for an HEVC one, as messages say
    long width = 0;             // upright, as shown
    long height = 0;
    std::string error;  // libheif's words when Damaged
};

// Reads the file's boxes (the whole file: HEIF keeps its metadata anywhere) without decoding.
HeifHeader heif_read_header(std::span<const std::uint8_t> bytes);

// Decodes the primary picture upright into out, transparency laid on black. The caller has
// checked the size (heif_read_header, photo_size_ok). False when libheif fails (error gets its
// message) or gives another size; out is then empty.
bool heif_decode(std::span<const std::uint8_t> bytes, TrueColourPicture& out, std::string& error);

}  // namespace kit
