// The virtual video adapter (a VGA).
//
// Text memory stands for the colour text memory at segment 0xB800: page 0 at offset 0, two bytes a
// cell (character, then attribute), 160 bytes a row on the 80-column layout. Mode 3 reads it as
// 80 x 25 cells, mode 0 as 40 x 25 cells (80 bytes a row: the same bytes, read differently).
//
// Text attribute byte:
//   bit  7      6..4        3..0
//        blink  background  foreground (bit 3: bright)
// Bit 7 blinks the character, as a VGA does in its default state. Colours 0-15 are the CGA
// colours, drawn through palette entries 0-15.
//
// Graphics modes draw into an indexed framebuffer through a 256-entry palette. The direct-colour
// mode (a VESA-style true-colour mode) draws into a framebuffer of 24-bit pixels, 3 bytes each
// (red, green, blue), with no palette between it and the screen; the palette still colours the
// border.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

inline constexpr std::size_t kTextMemoryBytes = 0x8000;
inline constexpr int kTextBytesPerRow80 = 160;
inline constexpr int kTextRows = 25;
inline constexpr int kPaletteSize = 256;

// Text attribute fields (see the diagram above) and the attribute of a blank cell.
inline constexpr std::uint8_t kAttrForeground = 0x0F;
inline constexpr std::uint8_t kAttrBright = 0x08;
inline constexpr std::uint8_t kAttrBackground = 0x70;
inline constexpr std::uint8_t kAttrBlink = 0x80;
inline constexpr std::uint8_t kBlankAttribute = 0x07;

enum class ModeKind : std::uint8_t { Text, Graphics, DirectColour };

struct VideoMode {
    int number = 3;  // the graphics kit's mode number
    ModeKind kind = ModeKind::Text;
    int width = 80;    // text: columns; graphics and direct colour: pixels
    int height = 25;   // text: rows; graphics and direct colour: pixels
    int colours = 16;  // 2, 4, 16 or 256; direct colour 16777216
    // Fills its display to the edges: no border is drawn around it (the wide mode).
    bool borderless = false;
};

// Bytes of one pixel of the direct-colour framebuffer: red, green, blue.
inline constexpr int kDirectPixelBytes = 3;

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

// The 80 x 25 colour text mode the machine starts in.
VideoMode text_mode_80();
VideoMode text_mode_40();

// Sets a mode: text memory blank (spaces, attribute 7) and framebuffer zero (black in direct
// colour), any animation stopped, the default palette
// (in 2- and 4-colour modes entries 1-3 as a PC shows them: white; light cyan, light magenta,
// white), cursor at the top-left with the mode's normal shape (6, 7), the overscan colour black
// (as a mode set does on a VGA).
void set_video_mode(const VideoMode& mode);
const VideoMode& video_mode();

// The layout of text memory as the current mode reads it: 80 or 40 columns in text modes, 80 in
// graphics modes (text memory is still there, just not shown); two bytes a cell.
int text_columns();
int text_bytes_per_row();

// The VGA's default palette: the 16 CGA colours, 16 greys, 216 hues, 8 black. 8 bits a channel.
Rgb default_palette_entry(int index);

// Text memory, kTextMemoryBytes long, owned by the adapter. Writers call display_changed().
std::uint8_t* text_memory();

// Writes cell_count blank cells (a space in kBlankAttribute) at cells, which holds two bytes a
// cell: text memory or a block bound for it. The caller announces the change.
void fill_blank_cells(std::uint8_t* cells, std::size_t cell_count);

// The text cursor of page 0: shape (start and end scan line; start 0x20 or above, or start > end
// with start >= 0x14, hides it) and position (0-based row and column).
void set_cursor_shape(std::uint8_t start, std::uint8_t end);
std::uint8_t cursor_start();
std::uint8_t cursor_end();
bool cursor_visible();
void set_cursor_position(int row, int column);
// The same without display_changed(), for a writer that announces its whole change once.
void place_cursor(int row, int column);
int cursor_row();
int cursor_column();

// The overscan (border) register.
void set_overscan(std::uint8_t colour);
std::uint8_t overscan();

// The palette (DAC), 8 bits a channel.
void set_palette_entry(int index, Rgb colour);
Rgb palette_entry(int index);

// The indexed framebuffer of a graphics mode: width x height bytes, row by row, owned by the
// adapter until the next mode set. Null in text and direct-colour modes.
std::uint8_t* framebuffer();
// The direct-colour framebuffer: width x height pixels of kDirectPixelBytes, row by row, owned by
// the adapter until the next mode set. Null in every other mode.
std::uint8_t* direct_framebuffer();
// The size in pixels of the current mode's framebuffer (indexed or direct); 0 and 0 in text modes.
int framebuffer_width();
int framebuffer_height();

// Called after any change to what the display shows; counts a generation, which the frontends
// compare to know when to present again.
void display_changed();
std::uint32_t display_generation();

// A picture is being read and drawn: set before its mode set, cleared once it is drawn. Until then
// the display holds the mode's blank screen, which a frontend need not present (it keeps the frame
// before on the screen instead). picture_drawing_since_ms says since when on the platform's clock
// (platform::clock_ms); -1 while no picture is being drawn.
void set_picture_drawing(bool drawing);
std::int64_t picture_drawing_since_ms();
// How long the last picture took from its mode set to drawn, in microseconds (-1: none drawn
// yet), for a measurement to set beside the frame that showed it.
std::int64_t last_picture_drawing_us();

}  // namespace pc
