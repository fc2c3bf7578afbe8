#include "config/lexer.h"

#include "pc/ascii.h"

// SCOREBOARD, the only entry before SLOWER that begins with S, needs two letters, so the single
// letter S means SLOWEST.
const std::array<Keyword, kKeywordCount> KeywordTable = {{
    {"ADvertisements", 2, TK_ADVERTISEMENTS},
    {"ALLwrong", 3, TK_ALLWRONG},
    {"ALWays", 3, TK_ALWAYS},
    {"CHeckport", 2, TK_CHECKPORT},
    {"COrrectly", 2, TK_CORRECTLY},
    {"CRedits", 2, TK_CREDITS},
    {"Faster", 1, TK_QUICKEST},
    {"Fastest", 1, TK_QUICKEST},
    {"Games", 1, TK_GAMES},
    {"Handsoff", 1, TK_HANDSOFF},
    {"Incorrectly", 1, TK_INCORRECTLY},
    {"LEArn", 3, TK_LEARN},
    {"LEDs", 3, TK_LEDS},
    {"LOcked", 2, TK_LOCKED},
    {"Mouse", 1, TK_MOUSE},
    {"NAmed", 2, TK_NAMED},
    {"NO", 2, TK_NO},
    {"NOAnswer", 3, TK_NOANSWER},
    {"Players", 1, TK_PLAYERS},
    {"Quickest", 1, TK_QUICKEST},
    {"Quicker", 1, TK_QUICKEST},
    {"Randomly", 1, TK_RANDOMLY},
    {"SCoreboard", 2, TK_SCOREBOARD},
    {"SLower", 1, TK_SLOWEST},
    {"SLowest", 1, TK_SLOWEST},
    {"SVga", 2, TK_SVGA},
    {"Tiebreaker", 1, TK_TIEBREAKER},
    {"UNLocked", 3, TK_UNLOCKED},
    {"UNAnswered", 3, TK_UNANSWERED},
    {"Welcome", 1, TK_WELCOME},
    {"Yes", 1, TK_YES},
}};

bool keyword_matches(const char* word, const char* name, int min_length) {
    int length = 0;
    for (; word[length] != '\0'; ++length) {
        if (name[length] == '\0' || pc::ascii_upper(word[length]) != pc::ascii_upper(name[length])) return false;
    }
    return length >= min_length;
}
