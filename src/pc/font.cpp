#include "pc/font.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "pc/cp437.h"

namespace pc {
namespace {

constexpr int kGlyphCount = 256;
constexpr std::size_t kGlyphBytes = kGlyphHeight;  // one byte a row at 8 pixels wide
// A console font is a few kilobytes; anything past this is not one.
constexpr std::size_t kMaxFontBytes = 1 << 20;

constexpr const char* kFontDirs[] = {"/usr/share/consolefonts", "/usr/share/kbd/consolefonts"};
constexpr const char* kFontNames[] = {"default8x16.psf.gz", "default8x16.psf", "default8x16.psfu.gz",
                                      "default8x16.psfu"};

// PSF1: 2-byte magic, mode, bytes a glyph; glyphs follow at byte 4.
constexpr std::uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr std::uint8_t kPsf1Mode512 = 0x01;
constexpr std::uint8_t kPsf1ModeHasTable = 0x02;
constexpr std::uint8_t kPsf1ModeSeq = 0x04;
constexpr std::size_t kPsf1HeaderBytes = 4;
constexpr std::uint16_t kPsf1Separator = 0xFFFF;
constexpr std::uint16_t kPsf1StartSeq = 0xFFFE;

// PSF2: magic, then seven little-endian 32-bit words.
constexpr std::uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::size_t kPsf2HeaderBytes = 32;
constexpr std::uint32_t kPsf2HasTable = 0x01;
constexpr std::uint8_t kPsf2Separator = 0xFF;
constexpr std::uint8_t kPsf2StartSeq = 0xFE;

std::array<std::array<std::uint8_t, kGlyphBytes>, kGlyphCount> g_glyphs{};
bool g_loaded = false;

// The parts of a font file the glyphs are taken from; offsets checked against the file's size.
struct PsfLayout {
    std::size_t glyphs_at = 0;
    std::size_t glyph_count = 0;
    std::size_t table_at = 0;  // 0: no Unicode table
    bool utf8_table = false;
};

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

bool read_all(const std::string& path, std::vector<std::uint8_t>& out, std::string& message) {
    errno = 0;
    gzFile file = gzopen(path.c_str(), "rb");  // reads plain files as they are
    if (file == nullptr) {
        message = "cannot read " + path + ": " + std::strerror(errno != 0 ? errno : ENOMEM);
        return false;
    }
    out.clear();
    std::uint8_t chunk[8192];
    int got = 0;
    while ((got = gzread(file, chunk, sizeof chunk)) > 0) {
        out.insert(out.end(), chunk, chunk + got);
        if (out.size() > kMaxFontBytes) break;
    }
    int error = Z_OK;
    const char* why = gzerror(file, &error);
    const std::string zlib_message = why != nullptr ? why : "";
    gzclose(file);
    if (got < 0 || (error != Z_OK && error != Z_STREAM_END)) {
        message = "cannot read " + path + ": " + zlib_message;
        return false;
    }
    if (out.size() > kMaxFontBytes) {
        message = path + ": too large for a console font";
        return false;
    }
    return true;
}

bool parse_header(const std::vector<std::uint8_t>& b, PsfLayout& layout, std::string& why) {
    const std::size_t size = b.size();
    std::size_t height = 0, width = 8, glyph_bytes = 0;
    if (size >= kPsf1HeaderBytes && b[0] == kPsf1Magic[0] && b[1] == kPsf1Magic[1]) {
        layout.glyphs_at = kPsf1HeaderBytes;
        layout.glyph_count = (b[2] & kPsf1Mode512) != 0 ? 512 : 256;
        glyph_bytes = height = b[3];
        layout.utf8_table = false;
        layout.table_at = (b[2] & (kPsf1ModeHasTable | kPsf1ModeSeq)) != 0 ? 1 : 0;
    } else if (size >= kPsf2HeaderBytes && std::memcmp(b.data(), kPsf2Magic, 4) == 0) {
        layout.glyphs_at = le32(b, 8);
        layout.table_at = (le32(b, 12) & kPsf2HasTable) != 0 ? 1 : 0;
        layout.utf8_table = true;
        layout.glyph_count = le32(b, 16);
        glyph_bytes = le32(b, 20);
        height = le32(b, 24);
        width = le32(b, 28);
        if (layout.glyphs_at < kPsf2HeaderBytes) {
            why = "damaged font header";
            return false;
        }
    } else {
        why = "not a PSF console font";
        return false;
    }
    if (width != kGlyphWidth || height != kGlyphHeight || glyph_bytes != kGlyphBytes) {
        why = "glyphs are " + std::to_string(width) + " x " + std::to_string(height) + ", not 8 x 16";
        return false;
    }
    if (layout.glyph_count < kGlyphCount) {
        why = "fewer than 256 glyphs";
        return false;
    }
    // Sizes come from the file: compare without multiplying past what the file can hold.
    if (layout.glyphs_at > size || layout.glyph_count > (size - layout.glyphs_at) / kGlyphBytes) {
        why = "truncated";
        return false;
    }
    const std::size_t glyphs_end = layout.glyphs_at + layout.glyph_count * kGlyphBytes;
    if (layout.table_at != 0) layout.table_at = glyphs_end;
    return true;
}

// One entry of a Unicode table: a code point, the end of a glyph's entries, the start of a
// sequence of several code points, or the end of what can be read (a damaged table keeps what was
// read before).
enum class TableEntry : std::uint8_t { CodePoint, Separator, StartSequence, End };

TableEntry read_psf1_entry(const std::vector<std::uint8_t>& b, std::size_t& at, char32_t& cp) {
    if (at + 2 > b.size()) return TableEntry::End;
    const auto v = static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
    at += 2;
    if (v == kPsf1Separator) return TableEntry::Separator;
    if (v == kPsf1StartSeq) return TableEntry::StartSequence;
    cp = v;
    return TableEntry::CodePoint;
}

TableEntry read_psf2_entry(const std::vector<std::uint8_t>& b, std::size_t& at, char32_t& cp) {
    const std::uint8_t lead = b[at];
    if (lead == kPsf2Separator || lead == kPsf2StartSeq) {
        ++at;
        return lead == kPsf2Separator ? TableEntry::Separator : TableEntry::StartSequence;
    }
    const std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (n == 0 || at + n > b.size()) return TableEntry::End;
    cp = n == 1 ? lead : static_cast<char32_t>(lead & (0x7F >> n));
    for (std::size_t k = 1; k < n; ++k) cp = cp << 6 | (b[at + k] & 0x3Fu);
    at += n;
    return TableEntry::CodePoint;
}

// Adds each single code point the table gives glyph g (sequences of several are skipped).
void read_table(const std::vector<std::uint8_t>& b, const PsfLayout& layout,
                std::unordered_map<char32_t, std::size_t>& first_glyph, std::vector<std::vector<char32_t>>& own) {
    std::size_t at = layout.table_at;
    for (std::size_t g = 0; g < layout.glyph_count && at < b.size(); ++g) {
        bool in_sequence = false;
        while (at < b.size()) {
            char32_t cp = 0;
            const TableEntry entry = layout.utf8_table ? read_psf2_entry(b, at, cp) : read_psf1_entry(b, at, cp);
            if (entry == TableEntry::End) return;
            if (entry == TableEntry::Separator) break;
            if (entry == TableEntry::StartSequence) in_sequence = true;
            if (entry != TableEntry::CodePoint || in_sequence) continue;
            first_glyph.try_emplace(cp, g);
            if (g < kGlyphCount) own[g].push_back(cp);
        }
    }
}

}  // namespace

bool load_font_from(const std::string& path, std::string& message) {
    message.clear();
    std::vector<std::uint8_t> bytes;
    if (!read_all(path, bytes, message)) return false;
    PsfLayout layout;
    std::string why;
    if (!parse_header(bytes, layout, why)) {
        message = path + ": " + why;
        return false;
    }
    // The first 256 glyphs of default8x16 are in CP437 order. A font with a Unicode table that
    // puts a character elsewhere gets that glyph instead, so any 8 x 16 console font draws CP437.
    std::unordered_map<char32_t, std::size_t> first_glyph;
    std::vector<std::vector<char32_t>> own(kGlyphCount);
    if (layout.table_at != 0) read_table(bytes, layout, first_glyph, own);
    for (std::size_t c = 0; c < kGlyphCount; ++c) {
        std::size_t source = c;
        const char32_t wanted = cp437_to_unicode(static_cast<std::uint8_t>(c));
        const bool own_match = std::find(own[c].begin(), own[c].end(), wanted) != own[c].end();
        if (c != 0 && !own_match) {
            const auto found = first_glyph.find(wanted);
            if (found != first_glyph.end()) source = found->second;
        }
        std::memcpy(g_glyphs[c].data(), bytes.data() + layout.glyphs_at + source * kGlyphBytes, kGlyphBytes);
    }
    g_loaded = true;
    return true;
}

bool load_font_from_dirs(const std::vector<std::string>& dirs, std::string& message) {
    message.clear();
    std::string last_problem, where;
    for (const std::string& dir : dirs) {
        where += (where.empty() ? "" : " or ") + dir;
        for (const char* name : kFontNames) {
            const std::string path = dir + "/" + name;
            if (access(path.c_str(), F_OK) != 0) continue;
            std::string why;
            if (load_font_from(path, why)) return true;
            last_problem = why;
        }
    }
    message = "quizbell: cannot load the console font default8x16 from " + where;
    if (!last_problem.empty()) message += " (" + last_problem + ")";
    message += "; install the package console-data";
    return false;
}

bool load_font(std::string& message) {
    message.clear();
    if (g_loaded) return true;
    return load_font_from_dirs({std::begin(kFontDirs), std::end(kFontDirs)}, message);
}

bool font_loaded() { return g_loaded; }

void unload_font() {
    for (auto& g : g_glyphs) g.fill(0);
    g_loaded = false;
}

const std::uint8_t* glyph(std::uint8_t character) { return g_glyphs[character].data(); }

}  // namespace pc
