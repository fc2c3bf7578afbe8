// Inputs of a size no quiz writer plans for, through the whole program: a contestant list of
// 32,768 files, and a flood of typed-ahead keys before the host's Escape.
#include <gtest/gtest.h>

#include "scenario_support.h"

namespace {

using scenario::events;
using scenario::Game;
using scenario::time_of;

constexpr int kFloodKeys = 1000;
constexpr int kKeyQueueCodes = 256;  // what the keyboard queue holds; the rest is dropped

// "PLAYER 1 = " and the one file named files times, carried over lines by commas.
std::string long_player_list(int files) {
    std::string ini = "PLAYER 1 = ";
    for (int i = 0; i < files; ++i) ini += (i % 20 == 19 && i + 1 < files) ? "P1.BIN,\n" : "P1.BIN ";
    return ini + "\n";
}

// A list of 32,768 entries was once cut to a negative 16-bit count: it passed start-up (it is
// not empty) and its contestant never appeared.
TEST(BigList, A32768FileListIsShownWhenItsContestantBuzzes) {
    Game game("GAME = UNLOCKED\nLEARN = NO\nMOUSE = NO\n" + long_player_list(32768));
    const auto r = game.run("100 press 1\n150 release 1\n300 key Esc\n");
    EXPECT_EQ(r.status, 0) << r.out.substr(0, 300);
    EXPECT_EQ(events(r.log, {"tone", "open"}), (std::vector<std::string>{"tone 1000", "open P1.BIN ok", "tone off"}));
}

std::string flood() { return std::string(kFloodKeys, '.'); }

// While a contestant is judged, keys other than the verdicts mean nothing. A thousand typed at
// once, then Escape: what the queue took is worked off without waiting a millisecond a key.
TEST(KeyFlood, EscapeAfterAThousandKeysEndsTheGameAtOnce) {
    Game game("GAME = UNLOCKED\nLEARN = NO\nMOUSE = NO\nPLAYER 1 = P1.BIN\n");
    const auto r = game.run("100 press 1\n150 release 1\n200 type " + flood() + "\n201 key Esc\n");
    EXPECT_EQ(r.status, 0);
    const std::int64_t escape_ms = 201;
    const std::int64_t end_ms = time_of(r.log, "exit 0");
    ASSERT_GE(end_ms, escape_ms) << r.log;
    EXPECT_LE(end_ms - escape_ms, 10) << "virtual ms from Escape to the end";
}

// In a slide show every key that is not a letter or a digit puts up the next slide: the slides
// counted are the keys the queue took.
TEST(KeyFlood, TheQueueTakesItsLengthAndDropsTheRest) {
    Game game("ADVERTISEMENTS = AD1.BIN, AD2.BIN\nLEARN = NO\nMOUSE = NO\nPLAYER 1 = P1.BIN\n");
    const auto r = game.run("100 type " + flood() + "\n200 key Esc\n300 key Esc\n");
    int slides = 0;
    for (const std::string& e : events(r.log, {"open"}))
        if (e.starts_with("open AD")) ++slides;
    EXPECT_EQ(slides, 1 + kKeyQueueCodes) << "the first slide, then one a key";
    // The Escape at 200 found room: it ended the show, the one at 300 the game.
    EXPECT_TRUE(r.log.ends_with(" exit 0\n")) << r.log.substr(r.log.size() > 400 ? r.log.size() - 400 : 0);
}

}  // namespace
