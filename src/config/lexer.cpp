#include "config/lexer.h"

#include <cstring>

#include "pc/ascii.h"

std::int16_t FileNameMode = 0;

namespace {

constexpr std::int16_t kEnd = File::kEndOfInput;
constexpr std::int16_t kLineFeed = '\n';
constexpr std::int16_t kCarriageReturn = '\r';
constexpr std::int16_t kFirstPrintable = 33;  // "!"; the space is a blank
constexpr std::int16_t kLastPrintable = 126;  // "~"

bool is_blank(std::int16_t c) { return c == ' ' || (c >= 9 && c <= 13); }
bool is_line_end(std::int16_t c) { return c == kLineFeed || c == kCarriageReturn; }
bool is_alphanumeric(std::int16_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
bool is_word_char(std::int16_t c) { return is_alphanumeric(c) || c == '$' || c == '_' || c == '-'; }
bool is_file_name_char(std::int16_t c) {
    return is_alphanumeric(c) || (c > 0 && c < 128 && std::strchr("$:&#@!%'`()-{}_.\\/", c) != nullptr);
}
bool is_printable(std::int16_t c) { return c >= kFirstPrintable && c <= kLastPrintable; }

// A token's text, held to kTokenMax characters; what comes beyond that is dropped.
class TextCollector {
public:
    void add(char c) {
        if (length_ < kTokenMax) text_[length_++] = c;
    }
    std::string str() const { return std::string(text_.data(), length_); }

private:
    std::array<char, kTokenMax + 1> text_{};
    std::size_t length_ = 0;
};

Token make(TokenKind kind, std::optional<std::string> text) {
    Token token;
    token.kind = kind;
    token.text = std::move(text);
    return token;
}

// Collects first, whatever it is, and the characters that follow it while keep holds, each
// through convert; pushes back the first other character.
template <typename Keep, typename Convert>
std::string collect(File& file, std::int16_t first, Keep keep, Convert convert) {
    TextCollector text;
    std::int16_t c = first;
    do {
        text.add(convert(c));
        c = file.get_char();
    } while (c != kEnd && keep(c));
    file.push_back(c);
    return text.str();
}

char as_is(std::int16_t c) { return static_cast<char>(static_cast<unsigned char>(c)); }
char upper(std::int16_t c) { return pc::ascii_upper(as_is(c)); }

TokenKind keyword_kind(const std::string& word) {
    for (const Keyword& keyword : KeywordTable)
        if (keyword_matches(word.c_str(), keyword.name, keyword.min_length)) return keyword.kind;
    return TK_IDENTIFIER;
}

// The characters up to the closing quote. A line end, or the end of input, before it cuts the
// quotation off: TK_BAD with no text, the line end consumed.
Token quotation(File& file) {
    TextCollector text;
    for (;;) {
        const std::int16_t c = file.get_char();
        if (c == '"') return make(TK_QUOTED, text.str());
        if (is_line_end(c) || c == kEnd) return make(TK_BAD, std::nullopt);
        text.add(as_is(c));
    }
}

// Blanks between tokens, up to the next character that is not one; a line end is not a blank here.
void skip_blanks(File& file) {
    std::int16_t c = 0;
    do c = file.get_char();
    while (is_blank(c) && !is_line_end(c));
    file.push_back(c);
}

// From ";" or "#" on. The line end is pushed back and yields its own TK_END_OF_LINE; the end of
// input ends the comment too, and the next call sees it again.
Token comment(File& file) {
    std::int16_t c = 0;
    do c = file.get_char();
    while (c != kEnd && !is_line_end(c));
    file.push_back(c);
    return make(TK_END_OF_LINE, std::nullopt);
}

// A line end takes in further line ends, empty lines and the next line's leading blanks.
Token line_end(File& file) {
    std::int16_t c = 0;
    do c = file.get_char();
    while (is_blank(c));
    file.push_back(c);
    return make(TK_END_OF_LINE, std::nullopt);
}

// The token that starts with c, which is no blank, comment mark or line end. The punctuation
// comes first: ':' is a file-name character too.
Token token_from(File& file, std::int16_t c) {
    switch (c) {
        case '"': return quotation(file);
        case ':': return make(TK_COLON, ":");
        case '=': return make(TK_EQUALS, "=");
        case ',': return make(TK_COMMA, ",");
        default: break;
    }
    if (FileNameMode == 1 && is_file_name_char(c)) return make(TK_FILENAME, collect(file, c, is_file_name_char, upper));
    if (is_word_char(c)) {
        std::string word = collect(file, c, is_word_char, as_is);
        const TokenKind kind = keyword_kind(word);
        return make(kind, std::move(word));
    }
    if (c == kEnd) return make(TK_END_OF_FILE, "");
    // The first character is taken whatever it is (a control character, a byte above 126); only
    // printable characters follow it.
    return make(TK_BAD, collect(file, c, is_printable, as_is));
}

}  // namespace

Token next_token(File& file) {
    for (;;) {
        if (!file.is_open()) return make(TK_END_OF_FILE, std::nullopt);
        const std::int16_t c = file.get_char();
        if (c == ' ' || c == '\t') {
            skip_blanks(file);
            continue;
        }
        if (c == ';' || c == '#') return comment(file);
        if (is_line_end(c)) return line_end(file);
        return token_from(file, c);
    }
}
