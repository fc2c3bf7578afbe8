#include "kit/gif_cache.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kit {
namespace {

struct Entry {
    GifCacheKey key;
    CachedGif gif;
    std::size_t bytes = 0;
    std::uint64_t shown = 0;  // when it was last shown, on the count of showings
};

struct Cache {
    std::vector<Entry> entries;
    std::size_t bytes = 0;
    std::uint64_t showings = 0;
};

Cache g_cache;

std::size_t frame_bytes(const pc::Animation& a) {
    return a.frames.size() * static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height);
}

void forget(std::vector<Entry>::iterator at) {
    g_cache.bytes -= at->bytes;
    g_cache.entries.erase(at);
}

bool same_picture(const GifCacheKey& a, const GifCacheKey& b) { return a.path == b.path && a.mode == b.mode; }

}  // namespace

const CachedGif* find_cached_gif(const GifCacheKey& key) {
    const auto at = std::find_if(g_cache.entries.begin(), g_cache.entries.end(),
                                 [&key](const Entry& e) { return same_picture(e.key, key); });
    if (at == g_cache.entries.end()) return nullptr;
    if (!(at->key == key)) {
        forget(at);
        return nullptr;
    }
    at->shown = ++g_cache.showings;
    return &at->gif;
}

void keep_gif(const GifCacheKey& key, CachedGif gif) {
    if (gif.animation == nullptr) return;
    const std::size_t bytes = frame_bytes(*gif.animation);
    if (bytes > kGifCacheBytes) return;
    const auto same = std::find_if(g_cache.entries.begin(), g_cache.entries.end(),
                                   [&key](const Entry& e) { return same_picture(e.key, key); });
    if (same != g_cache.entries.end()) forget(same);
    while (g_cache.bytes + bytes > kGifCacheBytes) {
        const auto oldest = std::min_element(g_cache.entries.begin(), g_cache.entries.end(),
                                             [](const Entry& a, const Entry& b) { return a.shown < b.shown; });
        forget(oldest);
    }
    g_cache.entries.push_back(Entry{key, std::move(gif), bytes, ++g_cache.showings});
    g_cache.bytes += bytes;
}

std::size_t gif_cache_bytes() { return g_cache.bytes; }

void clear_gif_cache() { g_cache = Cache{}; }

}  // namespace kit
