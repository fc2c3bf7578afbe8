// The graphics kit: video modes, PCX header and mode choice, PCX, GIF and true-colour picture
// display, checking a picture file, text reset. Which file is of which type, and in which mode it
// is shown, is the table of picture types (picture_types.h).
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
//     28  direct   1024 x 768   2^24       1    after kit_svga_init (24-bit colour, 4:3, square pixels)
//     29  direct   wide         2^24       1    after kit_svga_init, and only while the frontend
//                                               names a display wider than 4:3 (--wide)
//
// Mode 29 is mode 28 at the display's aspect (square pixels) and without a border, filling the
// display to its edges; its size comes from pc::wide_display() when it is set or tested
// (kit::wide_mode_size: the display's own size, at most 1920 wide). Without such a display it
// names no mode. Every other number below 30 names no mode. Files are opened through pc::DosFile
// by their DOS names and closed before a call returns, but for a large animated GIF, read while
// it plays. The buffer of the last PCX or GIF file read and its decoded picture are kept from call
// to call (reused, so that a picture costs no fresh allocation of its size each time it is
// shown); a buffer grown past an indexed picture's size (a true-colour picture's) is given back
// after the call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr int kKitTextMode40 = 0;
inline constexpr int kKitTextMode80 = 3;
inline constexpr int kKitVga256 = 20;   // 320 x 200, 256 colours
inline constexpr int kKitSvga640 = 25;  // 640 x 480, 256 colours (after kit_svga_init)
inline constexpr int kKitFirstSvgaMode = 24;
inline constexpr int kKitTrueColour = 28;      // 1024 x 768 direct colour (after kit_svga_init)
inline constexpr int kKitWideTrueColour = 29;  // direct colour at the display's aspect (--wide)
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
// standard mode can. A true-colour header (8 bits in 3 or 4 planes) names mode 28, where the
// picture is scaled to fit, up to the true-colour sizes (8192 a side, 8192 x 6144 in all). -1 when
// no mode can.
int kit_pcx_mode(const std::uint8_t* header);
// In a graphics mode: draws a PCX picture at the position its header gives, clipped to the
// screen, and loads its palette. In the direct-colour mode: draws a true-colour PCX as
// kit_show_photo does. 0 when drawn; -1 for a mode that cannot show the file's layout or a file it
// cannot read (screen untouched), -2 for a damaged picture (drawn as far as it could be read).
int kit_show_pcx(const char* path, int options);
// Draws a GIF file with its palette (local, else global), centred in the current graphics mode
// and scaled down (aspect kept, nearest neighbour) when larger than the screen. A file of one
// frame shows that frame on its logical screen. A file of several plays them: the first frame is
// laid on the logical screen and drawn at once, and the adapter plays the frames (with their
// delays, disposal and transparency) as often as the file's loop count says while the rest of the
// file is read and the other frames decoded at the main line's waits (pc/animation.h); frames
// that would take more than 64 MB, or more than 4096 frames, are not played and the first frame
// stays. A decoded animation is kept for its next showing (kit/gif_cache.h). 0 when drawn; -1 for
// a text mode or a file it cannot read (screen untouched), -2 for damaged data found before the
// first frame shows (drawn, and played, as far as it could be read).
int kit_show_gif(const char* path, int options);

// True-colour pictures (PNG, JPEG, BMP and WebP, told apart by their first bytes whatever the
// name says, decoded with SDL2_image), shown in the direct-colour mode: the wide one when the
// frontend names a wide display (--wide), else mode 28.
// 0 when the file is one of those formats with a size the kit shows (up to 8192 a side and
// 8192 x 6144 in all), read from its header alone, in a file of at most 256 MB; -1 when it cannot
// be opened or read, is none of them, is an animated WebP, or is refused for its size.
int kit_photo_header(const char* path);
// Draws the picture scaled to fit the direct-colour screen, its aspect kept, centred on black: a
// picture that fits is enlarged by the largest whole factor that fits (pixel for pixel blocks),
// a larger one is reduced smoothly (each screen pixel the average of what it covers); any
// transparency shows black. 0 when drawn; -1 outside the direct-colour mode, or for a file it
// cannot read or whose header kit_photo_header refuses (screen untouched); -2 when the data is
// too short for the size the header claims (refused before the decoder sets memory aside) or the
// decoder cannot decode it (the screen left black).
int kit_show_photo(const char* path, int options);

// What kit_check_picture finds about a picture file, in the kit's present state (a mode that
// needs kit_svga_init is refused before it).
enum KitPictureVerdict {
    kKitPictureOk = 0,       // shows as intended (a true-colour picture: scaled to fit, as always)
    kKitPictureUnknownType,  // the name names no picture type (kit_picture_type, picture_types.h)
    kKitPictureDamaged,      // cannot be opened or read, is not of its type, or its data is broken
    kKitPictureRefused,      // a size, depth or layout the kit does not show, or a mode not on offer
    kKitPictureScaled,       // shown scaled down: a GIF larger than its mode
};
struct KitPictureCheck {
    KitPictureVerdict verdict = kKitPictureOk;
    std::string reason;  // a short text for a verdict other than ok, such as "24-bit PCX needs SVGA"
    // For a picture that shows as intended but may surprise on the night: it is enlarged so much
    // that it looks blocky, or takes long to show on this machine. Empty otherwise.
    std::string warning;
};
// Decodes the whole picture file (every frame of a GIF) without drawing anything and says whether
// it would show as intended, in the mode its type's row names. The display is left as it was.
KitPictureCheck kit_check_picture(const char* path);
// Makes the SVGA modes (24 and up) available from now on. 0.
int kit_svga_init(int method);
// In a text mode: writes the ANSI erase-display sequence to the console, and blanks the screen
// with spaces of attribute 7 if the cursor is not at the top-left afterwards. Nothing in graphics.
int kit_reset();

// Puts the kit back as at program start (no SVGA) for tests.
void kit_reset_state();
