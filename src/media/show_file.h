// Puts one media file on the screen by its type, and the video-mode operations around it.
#pragma once

#include <array>
#include <cstdint>

// The buffer both text paths read into; zero at start and never cleared between files.
inline constexpr std::size_t kFileBufferBytes = 4008;
extern std::array<std::uint8_t, kFileBufferBytes> FileBuffer;

// A text-screen image: 80 x 25 cells of two bytes; a saved one has a header before them.
inline constexpr std::size_t kTextScreenBytes = std::size_t{80} * 25 * 2;
inline constexpr std::size_t kSavedScreenHeaderBytes = 7;  // never examined

// How show_file takes a file, by the extension found anywhere in its (upper-case) path.
enum class MediaKind {
    TextScreen,   // ".BIN": 80 x 25 cells of character and attribute bytes
    SavedScreen,  // ".BSV": a 7-byte header, then the cells (wins over ".BIN" in the same name)
    TextFile,     // ".ANS", ".ASC": bytes for the console
    Picture,      // anything else: show_picture decides (a picture type of the kit, or nothing)
};
MediaKind media_kind(const char* path);

// Shows a file by the extension found anywhere in its (upper-case) path, tested in this order:
// ".BIN"/".BSV" text-screen images (one read into FileBuffer, 80 x 25 cells from its start, or
// from byte 7 when the path holds ".BSV"), ".ANS"/".ASC" text through the console (mode 3, screen
// blanked grey on black, cursor hidden at the top-left, then the file in chunks of at most
// kFileBufferBytes), then pictures by their type (kit/picture_types.h: ".PCX", ".GIF", then the
// true-colour types). 0 when put up; -1 when not, the screen unchanged.
int show_file(const char* path);
// A picture through its type's row (kit/picture_types.h): the header its mode is chosen from is
// read (a PCX's), the mode must be on offer (a PCX in the mode the kit names for its header, a GIF
// in mode 25, else 20, a true-colour picture in mode 28, or the wide mode 29 with --wide), a last
// look at the header may refuse it (a true-colour picture's), then the mode is set and the file
// drawn. 0 once the mode is set, whatever the drawing gives; -1 before, the screen unchanged.
int show_picture(const char* path);

void set_text_mode();      // kit mode 3, screen cleared
void set_text_mode_40();   // kit mode 0, screen cleared
void restore_text_mode();  // kit mode 3, then the kit's reset of the text screen
void enable_svga();        // lets the kit offer SVGA modes
