// The host's own sounds (--sounds) on the scripted frontend: the LOG says which sound plays in
// place of a tone, and is otherwise the run's LOG without the option, byte for byte; a folder or
// a sound that cannot be used ends the start before the banner; --check lists the sounds and
// refuses one it cannot play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario_support.h"
#include "support/wav_file.h"

namespace {

using scenario::events;
using scenario::Game;

// Registration takes buttons (the buzz tone for 50 ms), a button held at the lock (the warning),
// then contestant 1 buzzes in and is wrong, contestant 2 buzzes in and is right.
const std::string kQuiz =
    "PLAYER 1 = P1.BIN\nPLAYER 2 = P2.BIN\nGAME = HANDSOFF\nLOCKED = LOCKED.BIN\nHANDSOFF = HANDSOFF.BIN\n"
    "CORRECTLY = CORRECT.BIN\nINCORRECTLY = WRONG.BIN\n";
const std::string kScript =
    "100 press 1\n150 release 1\n300 press 2\n350 release 2\n"
    "500 press 1\n550 release 1\n600 key x\n"
    "700 press 1\n750 release 1\n800 key w\n900 key Esc\n"
    "1000 press 2\n1050 release 2\n1100 key c\n1200 key Esc\n1300 key Esc\n";

std::string wav(std::size_t samples) { return qbtest::wav_bytes(qbtest::distinct_samples(samples), 22050); }

std::string sounds_dir(const Game& game) { return (game.dir().path() / "sounds").string(); }

// The LOG without its sound lines.
std::string without_sounds(const std::string& log) {
    std::string out;
    for (const scenario::LogLine& line : scenario::parse_log(log))
        if (line.what.rfind("sound ", 0) != 0) out += std::to_string(line.ms) + " " + line.what + "\n";
    return out;
}

TEST(SoundsOption, TheLogNamesEachSoundPlayedInPlaceOfItsTone) {
    Game game(kQuiz);
    game.dir().write("sounds/Buzz.WAV", wav(2000));
    game.dir().write("sounds/WARN.wav", wav(500));
    game.dir().write("sounds/correct.wav", wav(300));
    const auto plain = game.run(kScript);
    const auto with = game.run(kScript, {"--sounds", sounds_dir(game)});
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(with.status, 0) << with.err;
    std::string heard;
    for (const std::string& event : events(with.log, {"tone", "sound"})) heard += event + "; ";
    EXPECT_EQ(heard,
              // registration takes buttons 1 and 2
              "tone 1000; sound buzz Buzz.WAV; tone off; tone 1000; sound buzz Buzz.WAV; tone off; "
              // a button held at the lock
              "tone 500; sound warn WARN.wav; tone off; "
              // contestant 1 buzzes in and is wrong: the folder has no incorrect sound
              "tone 1000; sound buzz Buzz.WAV; tone off; tone 37; tone off; "
              // contestant 2 buzzes in and is right
              "tone 1000; sound buzz Buzz.WAV; tone off; tone 5000; sound correct correct.wav; tone off; ");
    // Everything else as without the option.
    EXPECT_EQ(without_sounds(with.log), without_sounds(plain.log));
    EXPECT_EQ(with.out, plain.out);
}

struct Refusal {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;  // below the quiz folder
    std::string folder;                                      // what --sounds names, below it
    std::string message;                                     // after "quizbell-scripted: "
};

class SoundsOptionRefused : public ::testing::TestWithParam<Refusal> {};

// As an option's mistake: a message and status 2, before the banner.
TEST_P(SoundsOptionRefused, EndsTheStartBeforeTheBanner) {
    Game game(kQuiz);
    for (const auto& [name, bytes] : GetParam().files) game.dir().write(name, bytes);
    const std::string folder = (game.dir().path() / GetParam().folder).string();
    const auto r = game.run(kScript, {"--sounds", folder});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    std::string message = GetParam().message;
    message.replace(message.find("DIR"), 3, folder);
    EXPECT_EQ(r.err, "quizbell-scripted: " + message + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Folders, SoundsOptionRefused,
    ::testing::Values(
        Refusal{"NoSuchFolder", {}, "sounds", "cannot read the sounds folder DIR: No such file or directory"},
        Refusal{"AFileNotAFolder", {{"sounds", "x"}}, "sounds", "cannot read the sounds folder DIR: Not a directory"},
        Refusal{"ASoundThatCannotBeDecoded",
                {{"sounds/buzz.wav", wav(100)}, {"sounds/warn.flac", "not a sound"}},
                "sounds",
                "the sound warn.flac cannot be decoded: Format not recognised. (in DIR)"},
        Refusal{"TwoFilesForOneSound",
                {{"sounds/correct.wav", wav(100)}, {"sounds/Correct.ogg", wav(100)}},
                "sounds",
                "the sound Correct.ogg is not the only file for correct: correct.wav is one too (keep one) (in DIR)"}),
    [](const ::testing::TestParamInfo<Refusal>& p) { return p.param.name; });

// The check lists each signal's sound with its length, or the tone it keeps; one it cannot play
// fails the check, with the banner and the rest of the report as ever.
TEST(SoundsOption, TheCheckListsTheSoundsAndRefusesOneItCannotPlay) {
    Game game(kQuiz);
    game.dir().write("sounds/buzz.wav", wav(22050 * 3 / 2));
    game.dir().write("sounds/Warn.OGG", wav(2205));
    const auto good = game.run("", {"--check", "--sounds", sounds_dir(game)});
    EXPECT_EQ(good.status, 0) << good.out;
    const std::string listed = "Sound: the log's tone lines\r\nSounds: 2 found in " + sounds_dir(game) +
                               "\r\n  buzz: buzz.wav, 1.50 s\r\n  correct: none, the tone stays\r\n"
                               "  incorrect: none, the tone stays\r\n  warn: Warn.OGG, 0.10 s\r\n"
                               "Keyboard LEDs:";
    EXPECT_NE(good.out.find(listed), std::string::npos) << good.out;

    game.dir().write("sounds/incorrect.wav", wav(100).substr(0, 20));
    const auto bad = game.run("", {"--check", "--sounds", sounds_dir(game)});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find("  incorrect: incorrect.wav cannot be played: it cannot be decoded: "), std::string::npos)
        << bad.out;
    EXPECT_NE(bad.out.find("The quiz will not run as written."), std::string::npos);

    // Without the option the check says nothing of sounds.
    EXPECT_EQ(game.run("", {"--check"}).out.find("Sounds:"), std::string::npos);
}

}  // namespace
