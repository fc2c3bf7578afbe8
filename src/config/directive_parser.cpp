#include "config/directive_parser.h"

#include <cstdio>
#include <string>

#include "config/file_list_parser.h"
#include "config/given_names.h"
#include "config/lexer.h"
#include "config/line_reader.h"
#include "config/listed_files.h"
#include "config/unknown_words.h"
#include "game/settings.h"
#include "media/media_list.h"
#include "pc/cp437.h"

namespace {

// What the main loop does after a directive.
enum class Next {
    Read,        // the directive is complete: read on (or stop at the end of the file)
    Recover,     // an error was reported: pass over the rest of the line
    Redispatch,  // the token that ended a file list begins the next directive
};

// One value a value directive accepts, and the settings it writes.
struct ValueEffect {
    TokenKind value;
    std::int16_t* first;
    std::int16_t first_value;
    std::int16_t* second;  // null when the value writes one setting
    std::int16_t second_value;
};

struct ValueDirective {
    TokenKind keyword;
    const char* message;
    std::array<ValueEffect, 3> effects;  // entries with a null first are unused
};

const std::array<ValueDirective, 8> kValueDirectives = {{
    {TK_TIEBREAKER,
     "TIEBREAKER expected: RANDOM, QUICKEST, or SLOWEST",
     {{{TK_QUICKEST, &Tiebreaker, 1, nullptr, 0},
       {TK_SLOWEST, &Tiebreaker, 2, nullptr, 0},
       {TK_RANDOMLY, &Tiebreaker, 0, nullptr, 0}}}},
    {TK_CHECKPORT,
     "CHECKPORT expected: YES or NO",
     {{{TK_YES, &CheckPort, 1, nullptr, 0}, {TK_NO, &CheckPort, 0, nullptr, 0}, {}}}},
    {TK_SCOREBOARD,
     "SCOREBOARD expected: YES, NO, or ALWAYS",
     {{{TK_YES, &ScoreboardOn, 1, &ScoreboardAlways, 0},
       {TK_NO, &ScoreboardOn, 0, &ScoreboardAlways, 0},
       {TK_ALWAYS, &ScoreboardOn, 1, &ScoreboardAlways, 1}}}},
    {TK_LEARN,
     "LEARN expected: YES or NO",
     {{{TK_YES, &LearnPlayers, 1, nullptr, 0}, {TK_NO, &LearnPlayers, 0, nullptr, 0}, {}}}},
    {TK_LEDS, "LEDS expected: YES or NO", {{{TK_YES, &UseLeds, 1, nullptr, 0}, {TK_NO, &UseLeds, 0, nullptr, 0}, {}}}},
    {TK_GAMES,
     "GAME expected: UNLOCKED, LOCKED, HANDSOFF",
     {{{TK_LOCKED, &GameGate, 1, &GateHostOnly, 1},
       {TK_UNLOCKED, &GameGate, 0, &GateHostOnly, 1},
       {TK_HANDSOFF, &GameGate, 1, &GateHostOnly, 0}}}},
    {TK_MOUSE,
     "MOUSE expected: YES or NO",
     {{{TK_YES, &UseMouse, 1, nullptr, 0}, {TK_NO, &UseMouse, 0, nullptr, 0}, {}}}},
    {TK_SVGA, "SVGA expected: YES or NO", {{{TK_YES, &UseSvga, 1, nullptr, 0}, {TK_NO, &UseSvga, 0, nullptr, 0}, {}}}},
}};

struct ListDirective {
    TokenKind keyword;
    const char* name;  // the list's name in messages
    MediaList* list;
};

// The word NO where a directive begins is the NOANSWER directive.
const std::array<ListDirective, 12> kListDirectives = {{
    {TK_ADVERTISEMENTS, "ADVERTISEMENTS", &AdvertisementsMedia},
    {TK_WELCOME, "WELCOME", &WelcomeMedia},
    {TK_CREDITS, "CREDITS", &CreditsMedia},
    {TK_ALLWRONG, "ALLWRONG", &AllWrongMedia},
    {TK_LOCKED, "LOCKED", &LockedMedia},
    {TK_UNLOCKED, "UNLOCKED", &UnlockedMedia},
    {TK_HANDSOFF, "HANDSOFF", &HandsOffMedia},
    {TK_NOANSWER, "NOANSWER", &NoAnswerMedia},
    {TK_NO, "NOANSWER", &NoAnswerMedia},
    {TK_CORRECTLY, "CORRECTLY", &CorrectlyMedia},
    {TK_INCORRECTLY, "INCORRECTLY", &IncorrectlyMedia},
    {TK_UNANSWERED, "UNANSWERED", &UnansweredMedia},
}};

// The parser's state for one load: the file and the current token.
struct Reader {
    File& file;
    Token current;

    void read() { current = next_token(file); }
    // Reads past one ":" or "=" when one stands next.
    void read_past_assignment() {
        read();
        if (current.kind == TK_COLON || current.kind == TK_EQUALS) read();
    }
    void report(const char* message) const { file.report_error(message, current.c_text()); }
};

Next list_outcome(std::int16_t result) { return result == 0 ? Next::Read : Next::Redispatch; }

Next value_directive(Reader& reader, const ValueDirective& directive) {
    reader.read_past_assignment();
    for (const ValueEffect& effect : directive.effects) {
        if (effect.first == nullptr || effect.value != reader.current.kind) continue;
        *effect.first = effect.first_value;
        if (effect.second != nullptr) *effect.second = effect.second_value;
        return Next::Read;
    }
    reader.report(directive.message);
    return Next::Recover;
}

// The decimal value of text: an optional leading hyphen, then digits up to the first other
// character; 0 without digits. Saturates far outside 1 to 4 rather than overflow.
int contestant_number(const char* text) {
    constexpr int kSaturated = 1000000;
    bool negative = false;
    if (*text == '-') {
        negative = true;
        ++text;
    }
    int value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value > kSaturated) value = kSaturated;
    }
    return negative ? -value : value;
}

// Reads the contestant number of PLAYER or NAME; 0 (reported) when it is missing or out of range.
int read_contestant(Reader& reader, const char* not_a_number, const char* out_of_range) {
    reader.read();
    if (reader.current.kind != TK_IDENTIFIER) {
        reader.report(not_a_number);
        return 0;
    }
    const int n = contestant_number(reader.current.c_text());
    if (n < 1 || n > kMaxPlayers) {
        reader.report(out_of_range);
        return 0;
    }
    return n;
}

Next player_directive(Reader& reader) {
    const int n = read_contestant(reader, "PLAYER Expected an integer 1 to 4 = filelist",
                                  "PLAYER number out of range; expected 1 to 4");
    if (n == 0) return Next::Recover;
    const std::string name = "PLAYER " + std::to_string(n);
    return list_outcome(parse_file_list(name.c_str(), reader.file, reader.current, player_media(n)));
}

Next name_directive(Reader& reader) {
    const int n = read_contestant(reader, "NAME Expected an integer 1 to 4 = \"name\"",
                                  "NAME number out of range; expected 1 to 4");
    if (n == 0) return Next::Recover;
    // Gone even when no quoted name follows: an earlier NAME of this contestant is discarded.
    player_name(n).reset();
    reader.read_past_assignment();
    if (reader.current.kind != TK_QUOTED) {
        const std::string message = "NAME " + std::to_string(n) + " Expected a name in quotes.";
        reader.report(message.c_str());
        return Next::Recover;
    }
    // Stored as the scoreboard shows it, so the cut counts characters shown; the token keeps the
    // file's bytes for messages.
    player_name(n) = pc::text_to_cp437(*reader.current.text).substr(0, kMaxNameLength);
    GivenNames.push_back({reader.file.line(), n, *reader.current.text});
    return Next::Read;
}

const char* stray_token_message(TokenKind kind) {
    switch (kind) {
        case TK_IDENTIFIER: return "Unexpected Identifier -- Ignoring";
        case TK_QUICKEST:
        case TK_SLOWEST:
        case TK_RANDOMLY: return "TIEBREAKER = expected before directive";
        case TK_YES: return "CHECKPORT = expected before directive";
        case TK_COLON:
        case TK_EQUALS: return "Unexpected assignment -- Ignoring";
        case TK_COMMA: return "Unexpected list separator -- Ignoring";
        case TK_QUOTED: return "Quoted text with no operation";
        default: return "Internal Lexical Error";
    }
}

Next dispatch(Reader& reader) {
    const TokenKind kind = reader.current.kind;
    if (kind == TK_END_OF_LINE || kind == TK_END_OF_FILE) return Next::Read;
    for (const ValueDirective& directive : kValueDirectives)
        if (directive.keyword == kind) return value_directive(reader, directive);
    for (const ListDirective& directive : kListDirectives)
        if (directive.keyword == kind)
            return list_outcome(parse_file_list(directive.name, reader.file, reader.current, *directive.list));
    if (kind == TK_PLAYERS) return player_directive(reader);
    if (kind == TK_NAMED) return name_directive(reader);
    if (kind == TK_IDENTIFIER && reader.current.text)
        UnknownWords.push_back({reader.file.line(), *reader.current.text});
    reader.report(stray_token_message(kind));
    return Next::Recover;
}

}  // namespace

void load_config(const char* name) {
    if (name != nullptr && *name != '\0') parse_config(name);
}

void parse_config(const char* name) {
    ListedFiles.clear();  // the record is of this load
    UnknownWords.clear();
    GivenNames.clear();
    File file(name);
    Reader reader{file, Token{}};
    Next next = Next::Read;
    for (;;) {
        if (next != Next::Redispatch) reader.read();
        next = dispatch(reader);
        if (next == Next::Recover) {
            while (reader.current.kind != TK_END_OF_LINE && reader.current.kind != TK_END_OF_FILE) reader.read();
        }
        if (next != Next::Redispatch && reader.current.kind == TK_END_OF_FILE) break;
    }
    file.close();
}
