// A decoded picture (palette indices and its palette) and the ways the kit puts one on screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "pc/dos_file.h"
#include "pc/video.h"

namespace kit {

// Larger pictures are refused before anything is allocated for them.
inline constexpr int kMaxPictureSide = 4096;
// Larger files are refused before they are read.
inline constexpr long kMaxPictureFileBytes = 32L * 1024 * 1024;

// True-colour pictures (photos) may be larger: up to 8192 pixels a side and 8192 x 6144 pixels in
// all (a 4:3 picture of the largest cameras), in files of up to 256 MB (ImageMagick's PCX of a
// camera picture is larger than the JPEG it came from).
inline constexpr long kMaxPhotoSide = 8192;
inline constexpr long kMaxPhotoPixels = 8192L * 6144;
inline constexpr long kMaxPhotoFileBytes = 256L * 1024 * 1024;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices;  // width x height, row by row
    std::array<pc::Rgb, 256> palette{};
    int palette_size = 0;  // entries of palette to load; 0 keeps the mode's palette
};

// An allocator whose resize leaves new bytes as they are: a decoder writes every byte of its
// picture, and zeroing tens of megabytes first would cost as much as a fast decode.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <typename U>
    explicit UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using PixelBytes = std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>>;

// A decoded true-colour picture, opaque (any transparency already laid on black).
struct TrueColourPicture {
    int width = 0;
    int height = 0;
    PixelBytes rgb;  // width x height pixels of red, green and blue, row by row
};

// True when width x height is a size this kit will allocate for: an indexed picture, or a
// true-colour one.
bool picture_size_ok(long width, long height);
bool photo_size_ok(long width, long height);

// Reads a whole file, opened by its DOS name; false when it cannot be opened or read or is
// larger than kMaxPictureFileBytes.
bool read_file(const char* path, std::vector<std::uint8_t>& bytes);
// The same with the largest length the file's first bytes allow (limit_for gets up to
// kFileHeadBytes of them, fewer for a shorter file), decided before the rest is read.
inline constexpr std::size_t kFileHeadBytes = 128;
using FileLimit = long (*)(std::span<const std::uint8_t> head);
bool read_file(const char* path, std::vector<std::uint8_t>& bytes, FileLimit limit_for);
// The limits whatever the first bytes: an indexed picture's file, a true-colour picture's.
long indexed_file_limit(std::span<const std::uint8_t> head);
long photo_file_limit(std::span<const std::uint8_t> head);
// The same, saying what went wrong: the errno of a failed open, the length of a file too large.
enum class FileRead { Ok, CannotOpen, TooLarge, CannotRead };
struct FileStatus {
    FileRead result = FileRead::Ok;
    int error = 0;
    long length = -1;
};
FileStatus read_file_status(const char* path, std::vector<std::uint8_t>& bytes, FileLimit limit_for);
// The same for a file the caller opened (which it may look at first: its length, its time).
FileStatus read_open_file(pc::DosFile& file, std::vector<std::uint8_t>& bytes, FileLimit limit_for);
// Gives a buffer's memory back when it has grown past what an indexed picture needs, so one large
// true-colour file does not stay in memory after it was shown.
void release_if_large(std::vector<std::uint8_t>& bytes);

// The bits of an index the current mode keeps: a mode of fewer colours keeps only the low bits,
// as the adapter's planes do.
std::uint8_t colour_mask();

// Where draw_fitted puts a picture of picture_w x picture_h on the current graphics screen:
// centred as it is when it fits, else scaled down, aspect kept (the side that overflows more
// fills the screen, the other follows, rounded down). All 0 without a screen or a picture.
struct IndexedFit {
    int x = 0, y = 0, width = 0, height = 0;
};
IndexedFit fit_indexed(int picture_w, int picture_h);
// The same on a screen of screen_w x screen_h.
IndexedFit fit_indexed(int picture_w, int picture_h, int screen_w, int screen_h);
// Scales width x height indices to fit.width x fit.height (nearest neighbour, the colour mask
// applied) into rows to_stride bytes apart starting at to.
void scale_indices(const std::uint8_t* from, int width, int height, const IndexedFit& fit, std::uint8_t* to,
                   std::size_t to_stride);

// Loads the picture's palette into the adapter.
void load_palette(const Picture& picture);
// Copies the picture into the framebuffer with its top-left at (x, y), clipped to the screen.
void draw_at(const Picture& picture, int x, int y);
// Copies the picture centred on the screen, scaled down to fit (aspect kept, nearest neighbour)
// when larger than the screen.
void draw_fitted(const Picture& picture);

}  // namespace kit
