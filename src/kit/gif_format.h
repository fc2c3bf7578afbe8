// The GIF file format: its blocks found without decoding, one frame's pixels, and the first frame
// of a file decoded into palette indices on its logical screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "kit/picture.h"

namespace kit {

enum class GifResult { Complete, Partial, Unreadable };

// One image of a file: its place on the logical screen, its colour table and data (offsets into
// the file), and the graphic control that came before it.
struct GifFrameBlock {
    long left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    std::size_t table_at = 0;  // the local colour table, when table_entries > 0
    int table_entries = 0;
    std::size_t data_at = 0;  // the LZW minimum code size, then the data sub-blocks
    int disposal = 0;         // after it: 0 or 1 left as it is, 2 background, 3 what was before
    int transparent = -1;     // the index that leaves what lies below, or -1
    int delay_cs = 0;         // hundredths of a second
};

struct GifBlocks {
    bool readable = false;  // a GIF signature, a whole screen descriptor and global table
    long screen_w = 0, screen_h = 0;
    std::uint8_t background = 0;
    std::size_t global_at = 0;  // the global colour table, when global_entries > 0
    int global_entries = 0;
    std::vector<GifFrameBlock> frames;
    bool complete = false;  // the blocks ran to the trailer (or to max_frames) without damage
    int loop_count = -1;    // the NETSCAPE2.0 loop count (0: for ever), -1 when there is none
};

// Walks the file's blocks up to the trailer, or until max_frames frames were found, without
// decoding any pixels. A frame whose data is cut short is the last one found.
GifBlocks scan_gif(std::span<const std::uint8_t> file, std::size_t max_frames);

// Decodes one frame's pixels into width x height indices (row by row whatever the interlacing);
// pixels the data does not reach are left as they were. Partial: the data ended or went wrong;
// then, when written is given (width x height bytes of 0), the pixels decoded are marked 1 in it.
GifResult decode_gif_frame(std::span<const std::uint8_t> file, const GifFrameBlock& frame, std::uint8_t* pixels,
                           std::uint8_t* written);

// Decodes the first frame into out with its palette (the local table, else the global one, else
// none, which keeps the mode's palette), placed on its logical screen of the background colour
// when the frame lies inside a screen of an acceptable size. Partial: the data ended or went
// wrong part-way, and the pixels decoded until then are kept (the rest background). Unreadable:
// out holds nothing to draw.
GifResult decode_gif(std::span<const std::uint8_t> file, Picture& out);

}  // namespace kit
