#include "config/unknown_words.h"

#include <algorithm>
#include <cstddef>

#include "config/lexer.h"
#include "pc/ascii.h"

std::vector<UnknownWord> UnknownWords;

namespace {

std::string upper(const std::string& word) {
    std::string out = word;
    for (char& c : out) c = pc::ascii_upper(c);
    return out;
}

// Edits from a to b: letters inserted, deleted, replaced, or two neighbours swapped.
std::size_t distance(const std::string& a, const std::string& b) {
    const std::size_t n = a.size(), m = b.size();
    std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
    for (std::size_t i = 0; i <= n; ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= m; ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= n; ++i)
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[n][m];
}

}  // namespace

std::string nearest_keyword(const std::string& word) {
    const std::string typed = upper(word);
    // Shorter words are as near to too many abbreviations to say which was meant.
    constexpr std::size_t kShortest = 3;
    if (typed.size() < kShortest) return {};
    if (std::none_of(typed.begin(), typed.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) return {};
    // Each keyword as it may be written (any of its abbreviations), named in full.
    std::string best;
    std::size_t best_distance = typed.size();
    for (const Keyword& keyword : KeywordTable) {
        const std::string name = upper(keyword.name);
        for (std::size_t length = std::max(static_cast<std::size_t>(keyword.min_length), kShortest);
             length <= name.size(); ++length) {
            const std::size_t d = distance(typed, name.substr(0, length));
            if (d < best_distance) {
                best_distance = d;
                best = name;
            }
        }
    }
    const std::size_t allowed = std::max<std::size_t>(1, typed.size() / 3);
    return best_distance <= allowed ? best : std::string();
}
