// The lexer of the configuration file: turns the characters of a File into tokens. Keywords may be
// abbreviated down to each one's minimum length, ignoring case. In file-name mode words may hold
// path characters, come out upper-cased and are never taken for keywords.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "config/line_reader.h"

enum TokenKind : std::int16_t {
    TK_IDENTIFIER = 0,  // a word that matches no keyword; numbers are such words
    TK_TIEBREAKER = 1,
    TK_QUICKEST = 2,
    TK_SLOWEST = 3,
    TK_RANDOMLY = 4,
    TK_MOUSE = 5,
    TK_CHECKPORT = 6,
    TK_ADVERTISEMENTS = 7,
    TK_WELCOME = 8,
    TK_CREDITS = 9,
    TK_PLAYERS = 10,
    TK_LEARN = 11,
    TK_SCOREBOARD = 12,
    TK_ALWAYS = 13,
    TK_ALLWRONG = 14,
    TK_LOCKED = 15,
    TK_UNLOCKED = 16,
    TK_HANDSOFF = 17,
    TK_NOANSWER = 18,
    TK_CORRECTLY = 19,
    TK_INCORRECTLY = 20,
    TK_UNANSWERED = 21,
    TK_LEDS = 22,
    TK_SVGA = 23,
    TK_GAMES = 24,
    TK_YES = 25,
    TK_NO = 26,
    TK_COLON = 27,
    TK_EQUALS = 28,
    TK_COMMA = 29,
    TK_FILENAME = 30,  // a word in file-name mode, upper-cased
    TK_QUOTED = 31,    // the text between double quotes, possibly empty
    TK_NAMED = 32,
    // 33 and 34 belong to no kind.
    TK_END_OF_LINE = 35,  // a line end or a comment; no text
    TK_NONE = 36,         // never produced: the parser's token before its first read
    TK_BAD = 37,          // characters that form no token; a quotation cut off (no text)
    TK_END_OF_FILE = 38,  // "" while the file is open, no text when it has no stream
};

// One token; owns its text.
struct Token {
    std::optional<std::string> text;
    TokenKind kind = TK_NONE;

    // The text for messages, or null when absent; valid while the token is unchanged.
    const char* c_text() const { return text ? text->c_str() : nullptr; }
};

struct Keyword {
    const char* name;  // capitals show the shortest abbreviation
    std::int16_t min_length;
    TokenKind kind;
};

inline constexpr std::size_t kKeywordCount = 31;
// Searched in order; the first entry that matches wins.
extern const std::array<Keyword, kKeywordCount> KeywordTable;

// Longest token text; the excess characters of a longer token are read and dropped.
inline constexpr std::size_t kTokenMax = 255;

// 1 while the file-list parser reads a list; 0 otherwise. Written only by parse_file_list.
extern std::int16_t FileNameMode;

// True when word has at least min_length characters and equals, ignoring case, that many leading
// characters of name (a word longer than name never matches).
bool keyword_matches(const char* word, const char* name, int min_length);

// Reads the next token from file; the caller owns it. TK_END_OF_FILE (no text) when the file has
// no open stream.
Token next_token(File& file);
