// Reading true-colour picture files (PNG, JPEG, BMP, WebP): their headers and their decoding, for
// the kit's display and its check.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "kit/photo_format.h"
#include "kit/picture.h"

namespace kit {

struct PhotoFileHeader {
    bool opened = false;  // the file could be opened
    bool read = false;    // and its first bytes read
    long length = -1;     // its length in bytes
    PhotoHeader header;
};

// Opens a file by its DOS name and reads its header: its first 64 KB, or the whole file (up to
// kMaxPhotoFileBytes) when the size lies further in (a JPEG with much metadata first).
PhotoFileHeader read_photo_file_header(const char* path);

// Whether a header is one the kit shows: a size photo_size_ok allows, a format this system's
// SDL2_image reads.
bool photo_header_shown(const PhotoHeader& header);

// Decodes a whole file's bytes (whose header photo_header_shown accepts), turned upright as its
// orientation says, a JPEG at no more than the size it is shown at on a screen of screen_w x
// screen_h (0 x 0: whole). False when the decoder fails (error says why); out is then empty.
bool decode_photo(std::span<const std::uint8_t> bytes, const PhotoHeader& header, int screen_w, int screen_h,
                  TrueColourPicture& out, std::string& error);

// Decodes a whole file's bytes (whose header photo_header_shown accepts) and puts it into screen
// (screen_w x screen_h pixels of red, green and blue) as the show draws it: turned upright, fitted
// as fit_true_colour_into places it, a JPEG decoded no larger than that needs. False when the
// decoder fails (error says why); the screen is then black.
bool fit_photo_into(std::span<const std::uint8_t> bytes, const PhotoHeader& header, std::uint8_t* screen, int screen_w,
                    int screen_h, std::string& error);

}  // namespace kit
