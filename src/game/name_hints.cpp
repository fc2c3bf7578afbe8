#include "game/name_hints.h"

#include <cstddef>
#include <string_view>

#include "pc/cp437.h"

namespace {

// The Latin-1 letters U+00C0-U+00FF without their accents ('*' and '/' are the signs there).
constexpr std::string_view kLatin1Bases = "AAAAAAACEEEEIIIIDNOOOOO*OUUUUYTSaaaaaaaceeeeiiiidnooooo/ouuuuyty";

// Every byte of a UTF-8 sequence, for find_first_of.
const std::string kNonAscii = [] {
    std::string bytes;
    for (int b = 0x80; b <= 0xFF; ++b) bytes += static_cast<char>(b);
    return bytes;
}();

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool is_ascii(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The name folded for comparing: as listable_name, but spaces dropped.
std::string folded(const std::string& name) {
    std::string out;
    for (char c : listable_name(name))
        if (c != '_') out += c;
    return out;
}

std::string base_of(const std::string& dos) {
    const std::size_t slash = dos.find_last_of("\\/");
    return slash == std::string::npos ? dos : dos.substr(slash + 1);
}

}  // namespace

std::string listable_name(const std::string& utf8_name) {
    std::string out;
    for (std::size_t at = 0; at < utf8_name.size();) {
        const unsigned char byte = static_cast<unsigned char>(utf8_name[at]);
        if (byte < 0x80) {
            out += utf8_name[at] == ' ' ? '_' : ascii_upper(utf8_name[at]);
            ++at;
            continue;
        }
        const auto code = pc::decode_utf8(utf8_name, at);
        if (code && *code >= 0xC0 && *code <= 0xFF) {
            const char base = kLatin1Bases[*code - 0xC0];
            if (base != '*' && base != '/') out += ascii_upper(base);
        } else if (!code) {
            ++at;  // not UTF-8: the byte is dropped
        }
    }
    return out;
}

std::string name_hint(const std::string& listed, const std::vector<std::string>& folder_names) {
    const std::string base = base_of(listed);
    if (!is_ascii(base))
        return "the name is typed with letters a list cannot hold (accents, or UTF-8): rename the file " +
               listable_name(base) + " and list it so";
    const std::string want = folded(base);
    for (const std::string& name : folder_names) {
        if (is_ascii(name) && name.find(' ') == std::string::npos) continue;
        const std::string have = folded(name);
        // The same name but for accents, case and spaces; or the part of it a list took before a
        // space or, typed in UTF-8, before an accented letter.
        const std::size_t cut = name.find_first_of(std::string(" ") + kNonAscii);
        const bool close = have == want || (cut != std::string::npos && cut > 0 && folded(name.substr(0, cut)) == want);
        if (close)
            return "the folder holds '" + name + "', a name a list cannot hold (" +
                   (name.find(' ') != std::string::npos ? "a space" : "accents") + "): rename it " +
                   listable_name(name) + " and list it so";
    }
    return {};
}
