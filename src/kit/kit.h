// The graphics kit: video modes, PCX header and mode choice, PCX and GIF display, text reset.
//
// Modes (the kit's numbers; pages = how many whole screens the adapter's memory holds):
//
//   mode  kind      size        colours  pages  available
//      0  text      40 x 25        16      8    always
//      3  text      80 x 25        16      8    always
//      4  CGA       320 x 200       4      1    always
//      6  CGA       640 x 200       2      1    always
//     13  EGA       320 x 200      16      8    always
//     14  EGA       640 x 200      16      4    always
//     16  EGA       640 x 350      16      2    always
//     17  VGA       640 x 480       2      1    always
//     18  VGA       640 x 480      16      1    always
//     20  VGA       320 x 200     256      4    always
//     24  SVGA      640 x 400     256      4    after kit_svga_init
//     25  SVGA      640 x 480     256      3    after kit_svga_init
//     26  SVGA      800 x 600     256      2    after kit_svga_init
//     27  SVGA     1024 x 768     256      1    after kit_svga_init
//
// Every other number below 30 names no mode. Files are opened through pc::DosFile by their DOS
// names; nothing here keeps a file open or keeps memory between calls.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kKitTextMode40 = 0;
inline constexpr int kKitTextMode80 = 3;
inline constexpr int kKitVga256 = 20;    // 320 x 200, 256 colours
inline constexpr int kKitSvga640 = 25;   // 640 x 480, 256 colours (after kit_svga_init)
inline constexpr int kKitFirstSvgaMode = 24;
inline constexpr std::size_t kPcxHeaderBytes = 128;

// Sets a mode from the table above: screen blank, default palette. 0 when set; -1 for a number
// that names no mode or an SVGA mode before kit_svga_init (the display is then left alone).
int kit_set_mode(int mode);
// Non-zero when the mode exists, is available and holds at least `pages` screens (pages >= 1).
int kit_test_mode(int mode, int pages);
// Reads the first 128 bytes of a PCX file into header (caller's buffer of kPcxHeaderBytes).
// 0 when read and the first byte is 10; -1 when the file cannot be opened or read or is no PCX.
int kit_pcx_header(const char* path, std::uint8_t* header);
// The smallest mode (fewest pixels, then fewest colours) that shows the whole picture the header
// describes with all its colours, whether or not it is available now; an SVGA mode only when no
// standard mode can. -1 when no mode can.
int kit_pcx_mode(const std::uint8_t* header);
// Draws a PCX picture at the position its header gives, clipped to the current graphics mode, and
// loads its palette. 0 when drawn; -1 for a text mode or a file it cannot read (screen untouched),
// -2 for a damaged picture (drawn as far as it could be read).
int kit_show_pcx(const char* path, int options);
// Draws the first frame of a GIF file on its logical screen with its palette (local, else global),
// centred in the current graphics mode and scaled down (aspect kept, nearest neighbour) when
// larger than the screen. 0 when drawn; -1 for a text mode or a file it cannot read (screen
// untouched), -2 for damaged data (drawn as far as it could be read).
int kit_show_gif(const char* path, int options);
// Makes the SVGA modes (24 and up) available from now on. 0.
int kit_svga_init(int method);
// In a text mode: writes the ANSI erase-display sequence to the console, and blanks the screen
// with spaces of attribute 7 if the cursor is not at the top-left afterwards. Nothing in graphics.
int kit_reset();

// Puts the kit back as at program start (no SVGA) for tests.
void kit_reset_state();
