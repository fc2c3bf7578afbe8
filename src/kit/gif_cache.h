// Decoded animations kept for their next showing, so that a GIF shown again (the picture after
// every right answer) starts at once and costs no decode. The frames of every animation kept take
// at most kGifCacheBytes in all; the one shown least recently goes first to make room, and one
// larger than the whole budget is not kept. An animation is found by the name it was shown by,
// the mode it was shown in (which sets its size on screen), and the file's length and time of
// last change when it was opened: a file changed since is decoded again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "kit/gif_format.h"
#include "kit/picture.h"
#include "pc/animation.h"

namespace kit {

inline constexpr std::size_t kGifCacheBytes = std::size_t{256} * 1024 * 1024;

struct GifCacheKey {
    std::string path;  // the DOS name shown
    int mode = 0;
    std::uint64_t length = 0;
    std::int64_t modified_ns = 0;
    bool operator==(const GifCacheKey&) const = default;
};

// A whole decoded animation: every frame it plays, its shared palette, and how decoding went.
struct CachedGif {
    std::shared_ptr<const pc::Animation> animation;
    Picture palette;
    GifResult result = GifResult::Complete;
};

// The animation kept for key, now the one shown most recently; null when none is. A kept one of
// the same name and mode whose file has changed since is given up.
const CachedGif* find_cached_gif(const GifCacheKey& key);
// Keeps a decoded animation (its frames all decoded), making room for it.
void keep_gif(const GifCacheKey& key, CachedGif gif);
// The bytes of frames kept.
std::size_t gif_cache_bytes();
void clear_gif_cache();

}  // namespace kit
