// The end of the game as the host sees it: the final standings on the host view while the room
// sees the credits as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario_support.h"
#include "support/text_rows.h"

namespace {

using qbtest::words;
using scenario::events;
using scenario::Game;

TEST(HostEnd, FinalStandingsOnTheHostViewTheCreditsInTheRoom) {
    Game game(
        "PLAYER 1 = P1.BIN\nPLAYER 2 = P2.BIN\nPLAYER 3 = P3.BIN\nNAME 1 = \"Ada\"\nNAME 2 = \"Brian\"\n"
        "NAME 3 = \"Cy\"\nLEARN = NO\nGAME = UNLOCKED\nUNLOCKED = UNLOCKED.BIN\nCREDITS = CREDITS.BIN\n");
    // Q1: Brian +50; Q2: Cy +50; Q3: Ada -10; then Esc: the credits.
    const auto r = game.run(
        "100 press 2\n150 release 2\n200 key c\n300 type 50\n350 key Enter\n"
        "500 press 3\n550 release 3\n600 key c\n700 type 50\n750 key Enter\n"
        "900 press 1\n950 release 1\n1000 key w\n1100 type 10\n1150 key Enter\n"
        "1300 key Esc\n1400 snap credits\n1500 key Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto host = game.host_rows("credits");
    ASSERT_EQ(host.size(), 30u);
    EXPECT_EQ(words(host[2]), "CREDITS - the game is over.");
    EXPECT_EQ(words(host[8]), "Final standings Score");
    EXPECT_EQ(words(host[9]), "1= 2 Brian 50 winners, tied");
    EXPECT_EQ(words(host[10]), "1= 3 Cy 50 winners, tied");
    EXPECT_EQ(words(host[11]), "3. 1 Ada -10");
    // The room's screen is the credits file, as it always was.
    EXPECT_EQ(events(r.log, {"open"}).back(), "open CREDITS.BIN ok");
    const auto room = game.snapshot_rows("credits");
    for (const std::string& row : room) EXPECT_EQ(row.find("standings"), std::string::npos);
}

}  // namespace
