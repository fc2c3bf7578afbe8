// The directive parser: what each directive sets, every message it prints with its position, the
// recovery to the end of the line, and the contestants' numbers and names.
#include <optional>
#include <ostream>
#include <string>

#include "config/directive_parser.h"
#include "config_dir.h"
#include "game/settings.h"
#include "media/media_list.h"

namespace {

using configtest::ConfigDirTest;
using configtest::printed_by;

struct Settings {
    std::int16_t tiebreaker = 0, check_port = 1, scoreboard_on = 1, scoreboard_always = 0, learn_players = 1,
                 use_leds = 1, game_gate = 1, gate_host_only = 0, use_mouse = 1, use_svga = 1;
    bool operator==(const Settings&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Settings& s) {
    return os << "{T" << s.tiebreaker << " CP" << s.check_port << " SB" << s.scoreboard_on << "/" << s.scoreboard_always
              << " LEARN" << s.learn_players << " LEDS" << s.use_leds << " GAME" << s.game_gate << "/"
              << s.gate_host_only << " M" << s.use_mouse << " SV" << s.use_svga << "}";
}

Settings current_settings() {
    return {Tiebreaker, CheckPort, ScoreboardOn, ScoreboardAlways, LearnPlayers,
            UseLeds,    GameGate,  GateHostOnly, UseMouse,         UseSvga};
}

class DirectiveTest : public ConfigDirTest {
protected:
    std::string load(const std::string& text) {
        write_ini(text);
        return printed_by([] { load_config("QUIZBELL.INI"); });
    }
};

// Settings after the defaults, with one change applied.
template <typename Change>
Settings defaults_with(Change change) {
    Settings s;
    change(s);
    return s;
}

struct EffectCase {
    const char* name;
    const char* config;
    Settings expected;
};
void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.name; }

class DirectiveEffect : public DirectiveTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(DirectiveEffect, WritesItsSettingsAndNothingElse) {
    const EffectCase& c = GetParam();
    EXPECT_EQ(load(c.config), "");
    EXPECT_EQ(current_settings(), c.expected);
    EXPECT_EQ(ErrorCount, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Directive, DirectiveEffect,
    ::testing::Values(
        EffectCase{"TiebreakerFaster", "TIEBREAKER = FASTER\n", defaults_with([](Settings& s) { s.tiebreaker = 1; })},
        EffectCase{"TiebreakerSlowestAbbreviated", "T S\n", defaults_with([](Settings& s) { s.tiebreaker = 2; })},
        EffectCase{"TiebreakerRandomAfterColon", "T Q\nTIEBREAKER: R\n", Settings{}},
        EffectCase{"CheckportNoMouseNoOnOneLine", "CHECKPORT NO MOUSE NO\n", defaults_with([](Settings& s) {
                       s.check_port = 0;
                       s.use_mouse = 0;
                   })},
        EffectCase{"ScoreboardAlways", "SCOREBOARD ALWAYS\n",
                   defaults_with([](Settings& s) { s.scoreboard_always = 1; })},
        EffectCase{"ScoreboardNo", "SC ALW\nSCOREBOARD NO\n", defaults_with([](Settings& s) { s.scoreboard_on = 0; })},
        EffectCase{"ScoreboardYesClearsAlways", "SC = ALW\nsc = y\n", Settings{}},
        EffectCase{"LearnNo", "LEA NO\n", defaults_with([](Settings& s) { s.learn_players = 0; })},
        EffectCase{"LedsNo", "LED=NO\n", defaults_with([](Settings& s) { s.use_leds = 0; })},
        EffectCase{"GameHandsoff", "GAME = UNLOCKED\nGAME = HANDSOFF\n", Settings{}},
        EffectCase{"GameUnlocked", "GAME = UNLOCKED\n", defaults_with([](Settings& s) {
                       s.game_gate = 0;
                       s.gate_host_only = 1;
                   })},
        EffectCase{"GameLocked", "G LO\n", defaults_with([](Settings& s) { s.gate_host_only = 1; })},
        EffectCase{"SvgaNoWithoutFinalLineEnd", "SV NO", defaults_with([](Settings& s) { s.use_svga = 0; })},
        EffectCase{"LaterOverridesEarlier", "MOUSE NO\nMOUSE YES\nCHECKPORT NO\n",
                   defaults_with([](Settings& s) { s.check_port = 0; })},
        EffectCase{"OnlyCommentsAndBlankLines", "; one\n\n   # two\n\t\n", Settings{}}),
    [](const ::testing::TestParamInfo<EffectCase>& p) { return p.param.name; });

struct MessageCase {
    const char* name;
    std::string config;
    std::string expected;  // everything printed
    int errors;
};
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class DirectiveMessage : public DirectiveTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(DirectiveMessage, PrintsTheMessageWithThePosition) {
    const MessageCase& c = GetParam();
    EXPECT_EQ(load(c.config), c.expected);
    EXPECT_EQ(ErrorCount, c.errors);
}

std::string at(const char* message, int line, int col) {
    return std::string(message) + "\r\nQUIZBELL.INI  line " + std::to_string(line) + ", col " + std::to_string(col) +
           "\r\n\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Directive, DirectiveMessage,
    ::testing::Values(
        MessageCase{"Tiebreaker", "TIEBREAKER = NO\n", at("TIEBREAKER expected: RANDOM, QUICKEST, or SLOWEST", 1, 14),
                    1},
        MessageCase{"Checkport", "CHECKPORT = MAYBE\n", at("CHECKPORT expected: YES or NO", 1, 13), 1},
        MessageCase{"CheckportSecondEquals", "CHECKPORT = = NO\n", at("CHECKPORT expected: YES or NO", 1, 13), 1},
        MessageCase{"Scoreboard", "SCOREBOARD 1\n", at("SCOREBOARD expected: YES, NO, or ALWAYS", 1, 12), 1},
        MessageCase{"Learn", "LEARN = ALWAYS\n", at("LEARN expected: YES or NO", 1, 9), 1},
        MessageCase{"Leds", "LEDS:X\n", at("LEDS expected: YES or NO", 1, 6), 1},
        MessageCase{"Game", "GAME YES\n", at("GAME expected: UNLOCKED, LOCKED, HANDSOFF", 1, 6), 1},
        MessageCase{"Mouse", "MOUSE = \"YES\"\n", at("MOUSE expected: YES or NO", 1, 11), 1},
        MessageCase{"Svga", "SVGA = ?\n", at("SVGA expected: YES or NO", 1, 8), 1},
        MessageCase{"ValueOnTheNextLine", "CHECKPORT =\n  MOUSE NO\n", at("CHECKPORT expected: YES or NO", 2, 3), 1},
        MessageCase{"ValueReplacedByEndOfFile", "CHECKPORT =", at("CHECKPORT expected: YES or NO", 1, 12), 1},
        MessageCase{"Identifier", "12 CHECKPORT = MAYBE\n", at("Unexpected Identifier -- Ignoring", 1, 1), 1},
        MessageCase{"TiebreakerValueAlone", "  FASTER\n", at("TIEBREAKER = expected before directive", 1, 3), 1},
        MessageCase{"YesAlone", "YES\n", at("CHECKPORT = expected before directive", 1, 1), 1},
        MessageCase{"AlwaysAlone", "ALWAYS\n", at("Internal Lexical Error", 1, 1), 1},
        MessageCase{"BadToken", "?? CHECKPORT = MAYBE\n", at("Internal Lexical Error", 1, 1), 1},
        MessageCase{"Colon", ": CHECKPORT = MAYBE\n", at("Unexpected assignment -- Ignoring", 1, 1), 1},
        MessageCase{"Equals", "x\n= NO\n",
                    at("Unexpected Identifier -- Ignoring", 1, 1) + at("Unexpected assignment -- Ignoring", 2, 1), 2},
        MessageCase{"Comma", ", a\n", at("Unexpected list separator -- Ignoring", 1, 1), 1},
        MessageCase{"Quoted", "\"Bob\"\n", at("Quoted text with no operation", 1, 3), 1},
        MessageCase{"CutOffQuotationPassesOverTheNextLine", "\"Bob\nCHECKPORT = MAYBE\nx\n",
                    at("Internal Lexical Error", 1, 6) + at("Unexpected Identifier -- Ignoring", 3, 1), 2},
        MessageCase{"PlayerOutOfRange", "PLAYER 5 = A.PCX\n", at("PLAYER number out of range; expected 1 to 4", 1, 8),
                    1},
        MessageCase{"PlayerZero", "PLAYER 0 = A.PCX\n", at("PLAYER number out of range; expected 1 to 4", 1, 8), 1},
        MessageCase{"PlayerNegative", "PLAYER -1 = A.PCX\n", at("PLAYER number out of range; expected 1 to 4", 1, 8),
                    1},
        MessageCase{"PlayerWrapsNot", "PLAYER 65537 = A.PCX\n", at("PLAYER number out of range; expected 1 to 4", 1, 8),
                    1},
        MessageCase{"Player240Digits", "PLAYER " + std::string(239, '9') + "1 = A.PCX\n",
                    at("PLAYER number out of range; expected 1 to 4", 1, 8), 1},
        MessageCase{"PlayerNoDigits", "PLAYER x = A.PCX\n", at("PLAYER number out of range; expected 1 to 4", 1, 8), 1},
        MessageCase{"PlayerAssignmentFirst", "PLAYER = 1 = A.PCX\n",
                    at("PLAYER Expected an integer 1 to 4 = filelist", 1, 8), 1},
        MessageCase{"PlayerAtLineEnd", "PLAYER\nMOUSE NO\n", at("PLAYER Expected an integer 1 to 4 = filelist", 2, 1),
                    1},
        MessageCase{"NameOutOfRange", "NAME 5 \"x\"\n", at("NAME number out of range; expected 1 to 4", 1, 6), 1},
        MessageCase{"NameWithoutNumber", "NAME \"x\"\n", at("NAME Expected an integer 1 to 4 = \"name\"", 1, 8), 1},
        MessageCase{"NameUnquoted", "NAME 2 Bob\n", at("NAME 2 Expected a name in quotes.", 1, 8), 1},
        MessageCase{"NameMissing", "NAME 3 =\n", at("NAME 3 Expected a name in quotes.", 1, 10), 1},
        MessageCase{"EveryErrorOfTheFileIsListed", "MOUSE = 1\nSVGA = 2\nLEDS = 3\n",
                    at("MOUSE expected: YES or NO", 1, 9) + at("SVGA expected: YES or NO", 2, 8) +
                        at("LEDS expected: YES or NO", 3, 8),
                    3},
        MessageCase{"AfterALongLine", std::string(";").append(299, '-').append("\nCHECKPORT = MAYBE\n"),
                    at("CHECKPORT expected: YES or NO", 3, 13), 1}),
    [](const ::testing::TestParamInfo<MessageCase>& p) { return p.param.name; });

TEST_F(DirectiveTest, RecoveryPassesOverTheRestOfTheLineOnly) {
    EXPECT_EQ(load("CHECKPORT = MAYBE MOUSE NO\nSVGA NO\n"), at("CHECKPORT expected: YES or NO", 1, 13));
    EXPECT_EQ(UseMouse, 1);
    EXPECT_EQ(UseSvga, 0);
}

TEST_F(DirectiveTest, ErrorAtALineEndPassesOverNothing) {
    load("TIEBREAKER\nMOUSE NO\n");
    EXPECT_EQ(UseMouse, 0);
    EXPECT_EQ(ErrorCount, 1);
}

TEST_F(DirectiveTest, ErrorCountStopsAtItsLargestValueInsteadOfWrappingToZero) {
    ErrorCount = 32766;
    load("42\n42\n42\n");
    EXPECT_EQ(ErrorCount, 32767);
}

TEST_F(DirectiveTest, NameStoresTheQuotedText) {
    EXPECT_EQ(load("NAME 1 = \"Ann Lee\"\nNAME 4: \"\"\nNAME 2 \"" + std::string(50, 'b') + "\"\n"), "");
    EXPECT_EQ(player_name(1), "Ann Lee");
    EXPECT_EQ(player_name(2), std::string(40, 'b'));
    EXPECT_FALSE(player_name(3).has_value());
    EXPECT_EQ(player_name(4), "");
}

// A UTF-8 name is stored as the scoreboard shows it, one CP437 byte a character, so the cut counts
// characters; bytes that are no UTF-8 are CP437 already and cut as before.
TEST_F(DirectiveTest, NameInUtf8IsStoredInCp437AndCutAtFortyCharacters) {
    std::string u_umlauts;
    for (int i = 0; i < 50; ++i) u_umlauts += "\xC3\xBC";
    EXPECT_EQ(load("NAME 1 \"Zo\xC3\xAB M\xC3\xBCller\"\nNAME 2 \"" + u_umlauts + "\"\n" + "NAME 3 \"" +
                   std::string(39, 'a') + "\xC3\xAB\xC3\xAB\"\nNAME 4 \"" + std::string(50, '\x81') + "\"\n"),
              "");
    EXPECT_EQ(player_name(1), "Zo\x89 M\x81ller");
    EXPECT_EQ(player_name(2), std::string(40, '\x81'));
    EXPECT_EQ(player_name(3), std::string(39, 'a') + "\x89");
    EXPECT_EQ(player_name(4), std::string(50, '\x81').substr(0, 40));
}

// Messages quote the file's bytes: the column of a UTF-8 text counts its bytes, as it always has.
TEST_F(DirectiveTest, MessagesAboutAUtf8TextCountItsBytes) {
    EXPECT_EQ(load("  \"Zo\xC3\xAB\"\n"), at("Quoted text with no operation", 1, 5));
}

TEST_F(DirectiveTest, WrongNameDiscardsAnEarlierOne) {
    load("NAME 2 \"Bob\"\nNAME 2 Bob\n");
    EXPECT_FALSE(player_name(2).has_value());
    EXPECT_EQ(ErrorCount, 1);
}

TEST_F(DirectiveTest, PlayerNumberStopsAtTheFirstNonDigit) {
    write("A.PCX", "x");
    EXPECT_EQ(load("PLAYER 2x = A.PCX\nPLAYER 3-1 A.PCX\n"), "");
    EXPECT_EQ(player_media(2).count(), 1);
    EXPECT_EQ(player_media(3).count(), 1);
}

TEST_F(DirectiveTest, MissingFileEndsTheLoadWithItsMessageOnly) {
    EXPECT_EQ(printed_by([] { load_config("QUIZBELL.INI"); }),
              "Error reading QUIZBELL.INI:  File or path not found.\r\n\r\n");
    EXPECT_EQ(ErrorCount, 1);
}

TEST_F(DirectiveTest, EmptyFileWarnsOnly) {
    EXPECT_EQ(load(""), "Warning, File QUIZBELL.INI is empty\r\n");
    EXPECT_EQ(ErrorCount, 0);
    EXPECT_EQ(current_settings(), Settings{});
}

TEST_F(DirectiveTest, AbsentOrEmptyNameReadsNothing) {
    const std::string out = printed_by([] {
        load_config(nullptr);
        load_config("");
    });
    EXPECT_EQ(out, "");
    EXPECT_EQ(ErrorCount, 0);
}

TEST_F(DirectiveTest, FileNameModeIsOffAfterTheLoad) {
    load("WELCOME = A.PCX = B.PCX\nWELCOME = \n");
    EXPECT_EQ(FileNameMode, 0);
}

}  // namespace
