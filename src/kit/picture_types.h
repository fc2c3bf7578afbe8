// The picture types the kit shows, one row each: the only place a type's names, its mode, its
// display, its check and its fuzz target are put together. show_picture (media/show_file) shows a
// file through its row, kit_check_picture checks it through its row, the quiz check's messages list
// the rows' extensions, and fuzz/targets.cmake builds a target for each row's fuzz_target (it reads
// them from picture_types.cpp). A new type is its file (header, mode, display, check; its decoder
// beside it), its row, its functions declared at the end of this header, and seeds for its fuzz
// target in fuzz/corpus/NAME/.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "kit/kit.h"

// How a type is recognised: a file is of the first type in the table whose extension its
// (upper-case) name holds anywhere; what its first bytes hold is then the type's own business
// (read_header, header_ok, the decoder), so a PNG named .JPG is shown as the PNG it is.
struct KitPictureType {
    // The extensions that name the type, as they appear in the quiz check's list of types shown.
    // The first names the scratch file of its fuzz target ("X.PCX").
    std::span<const char* const> extensions;
    // Reads the file's header into header (a zeroed buffer of kPcxHeaderBytes) for mode: 0, or -1
    // when the file cannot be opened or read or is not of the type. Null: the mode is chosen
    // without reading the file.
    int (*read_header)(const char* path, std::uint8_t* header);
    // The mode the picture is shown in, as the kit stands now: one that may not be on offer (the
    // caller asks kit_test_mode), or -1 when no mode can show it. Reads header, as read_header left
    // it, and the kit's state, never the file: the show and the check ask the same function.
    int (*mode)(const std::uint8_t* header);
    // Asked once the mode is on offer, before the screen changes: 0 when the file's header is one
    // the kit shows, -1 to refuse the file. Null: nothing more is looked at before the mode is set
    // (a GIF that cannot be read still takes its mode and shows blank).
    int (*header_ok)(const char* path);
    // Draws the file in the mode set for it (kit_show_pcx and its kin): 0, -1, -2 as kit.h says.
    int (*show)(const char* path, int options);
    // Decodes the whole file without drawing it and says whether it shows as intended.
    KitPictureCheck (*check)(const char* path);
    // The fuzz target that shows files of the type (fuzz/targets.cmake reads this field's line).
    const char* fuzz_target;
};

// Every type, in the order a name is tested against them.
std::span<const KitPictureType> kit_picture_types();
// The type of the first row whose extension the name holds; null when none does (or for null).
const KitPictureType* kit_picture_type(const char* path);
// Every row's extensions, in table order, with a space between: ".PCX .GIF .PNG ...".
std::string kit_picture_extensions();

// The rows' own functions, defined in the type's file (pcx.cpp, gif.cpp, photo.cpp, heif.cpp) beside the
// public operations of kit.h that the rows also name.
namespace kit {
// GIF: 640 x 480 in 256 colours when the SVGA modes are on, else 320 x 200 (the header is not read).
int gif_mode(const std::uint8_t* header);
// True colour: the wide direct-colour mode when the frontend names a display wider than 4:3
// (--wide), else mode 28 (the header is not read). A true-colour PCX keeps to mode 28, as the
// other PCX pictures keep to their 4:3 modes.
int photo_mode(const std::uint8_t* header);
KitPictureCheck check_pcx(const char* path);
KitPictureCheck check_gif(const char* path);
KitPictureCheck check_photo(const char* path);
// HEIC and AVIF: in the same mode as the other photos; header_ok, show and check as the row's
// fields say.
int heif_header(const char* path);
int show_heif(const char* path, int options);
KitPictureCheck check_heif(const char* path);
}  // namespace kit
