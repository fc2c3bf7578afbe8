// Before the first question: the slide shows and the contestants' registration.
#include <gtest/gtest.h>

#include "scenario_support.h"

namespace {

using scenario::count;
using scenario::events;
using scenario::Game;
using scenario::in_order;
using scenario::times_of;

std::vector<std::string> opens(const std::string& log) { return events(log, {"open", "exit", "stopped"}); }

const std::string kSlides =
    "ADVERTISEMENTS = AD1.BIN, AD2.BIN, AD3.BIN\nWELCOME = WELCOME.BIN\n"
    "PLAYER 1 = P1.BIN\nLEARN = NO\nGAME = UNLOCKED\nUNLOCKED = UNLOCKED.BIN\n";

TEST(SlideShow, EachSlideStaysUpMoreThanItsThreeSecondsThenTheShowWraps) {
    Game game(kSlides);
    const auto r = game.run("9000 key Esc\n9100 key Esc\n9200 key Esc\n");
    EXPECT_EQ(opens(r.log), (std::vector<std::string>{"open AD1.BIN ok", "open AD2.BIN ok", "open AD3.BIN ok",
                                                      "open WELCOME.BIN ok", "open UNLOCKED.BIN ok", "exit 0"}));
    // Whole calendar seconds: the clock starts on a second, so each slide takes four.
    EXPECT_EQ(times_of(r.log, "open AD2.BIN ok"), (std::vector<std::int64_t>{4000}));
    EXPECT_EQ(times_of(r.log, "open AD3.BIN ok"), (std::vector<std::int64_t>{8000}));
}

struct SlideCase {
    const char* name;
    const char* script;  // acts during AD2 (shown from 4000 ms)
    std::vector<std::string> opens;
};

void PrintTo(const SlideCase& c, std::ostream* os) { *os << c.name; }

class SlideInput : public ::testing::TestWithParam<SlideCase> {};

TEST_P(SlideInput, MovesOnRestartsOrEndsTheShow) {
    const SlideCase& c = GetParam();
    Game game(kSlides);
    std::vector<std::string> expected = {"open AD1.BIN ok", "open AD2.BIN ok"};
    expected.insert(expected.end(), c.opens.begin(), c.opens.end());
    const auto r = game.run(std::string(c.script) + "6000 key Esc\n6100 key Esc\n6200 key Esc\n");
    const auto all = opens(r.log);
    ASSERT_GE(all.size(), expected.size()) << r.log;
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(expected.size())),
              expected);
}

INSTANTIATE_TEST_SUITE_P(
    Slides, SlideInput,
    ::testing::Values(
        SlideCase{"EscapeEndsTheAdvertisementsAndTheWelcomeFollows", "4500 key Esc\n", {"open WELCOME.BIN ok"}},
        SlideCase{"ALetterRestartsFromTheFirst", "4500 key q\n", {"open AD1.BIN ok"}},
        SlideCase{"ADigitRestartsFromTheFirst", "4500 key 7\n", {"open AD1.BIN ok"}},
        SlideCase{"OtherKeysMoveOn", "4500 key space\n", {"open AD3.BIN ok"}},
        // A two-code key: its 0 moves on, then its scan code (0x3B, ";") moves on again.
        SlideCase{"AnExtendedKeyIsTakenCodeByCode", "4500 key F1\n", {"open AD3.BIN ok", "open AD1.BIN ok"}},
        SlideCase{"LeftButtonMovesOn", "4500 mouse left down\n4600 mouse left up\n", {"open AD3.BIN ok"}},
        SlideCase{"RightButtonRestarts", "4500 mouse right down\n4600 mouse right up\n", {"open AD1.BIN ok"}},
        SlideCase{"BothButtonsInAnyOrderEndTheShow",
                  "4500 mouse left down\n4550 mouse right down\n4600 mouse left up\n4650 mouse right up\n",
                  {"open WELCOME.BIN ok"}},
        SlideCase{
            "TheMiddleButtonEndsTheShow", "4500 mouse middle down\n4600 mouse middle up\n", {"open WELCOME.BIN ok"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SlideShow, TheNextSlideWaitsUntilTheButtonsAreUp) {
    Game game(kSlides);
    const auto r = game.run("4500 mouse left down\n5500 mouse left up\n6000 key Esc\n6100 key Esc\n6200 key Esc\n");
    const auto shown = times_of(r.log, "open AD3.BIN ok");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NEAR(static_cast<double>(shown[0]), 5500, 5);
}

TEST(SlideShow, CreditsFollowTheGameAndEndTheProgram) {
    Game game(kSlides + "CREDITS = CREDITS.BIN\n");
    const auto r = game.run("100 key Esc\n200 key Esc\n300 key Esc\n5000 key Esc\n");
    EXPECT_EQ(opens(r.log), (std::vector<std::string>{"open AD1.BIN ok", "open WELCOME.BIN ok", "open UNLOCKED.BIN ok",
                                                      "open CREDITS.BIN ok", "open CREDITS.BIN ok", "exit 0"}))
        << "one credit slide, put up again after its period";
    EXPECT_EQ(r.status, 0);
}

// Registration: two contestants, the blink, and every way a press is refused.
const std::string kRegistration =
    "PLAYER 1 = P1.BIN\nPLAYER 2 = P2.BIN\nHANDSOFF = HANDSOFF.BIN\nGAME = UNLOCKED\n"
    "UNLOCKED = UNLOCKED.BIN\nCREDITS = CREDITS.BIN\n";

std::vector<std::string> signals(const std::string& log) { return events(log, {"tone", "leds", "open", "exit"}); }

TEST(Registration, ButtonsGoToWhoeverClaimedThem) {
    Game game(kRegistration);
    const auto r = game.run(
        "100 press 4\n150 release 4\n300 press 2\n350 release 2\n"
        "500 press 2\n550 release 2\n600 key Esc\n");
    EXPECT_TRUE(
        in_order(signals(r.log), {"open UNLOCKED.BIN ok", "tone 1000", "open P2.BIN ok", "tone off", "leds 2"}));
    // The border blinks from colour 1 while a contestant is asked, and is black afterwards.
    EXPECT_TRUE(in_order(events(r.log, {"border", "open"}), {"open P1.BIN ok", "border 1", "border 0", "open P2.BIN ok",
                                                             "border 1", "border 0", "open UNLOCKED.BIN ok"}));
}

TEST(Registration, AButtonHeldAtTheStartWarnsFirst) {
    Game game(kRegistration);
    const auto r = game.run("0 press 3\n300 release 3\n400 press 3\n450 release 3\n600 stop\n");
    EXPECT_TRUE(in_order(signals(r.log), {"tone 500", "open HANDSOFF.BIN ok", "tone off", "open P1.BIN ok", "leds 7",
                                          "tone 1000", "tone off", "leds 0", "open P2.BIN ok"}));
    const auto asked = times_of(r.log, "open P1.BIN ok");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NEAR(static_cast<double>(asked[0]), 300, 5) << "once the button is up";
    EXPECT_EQ(count(signals(r.log), "open HANDSOFF.BIN ok"), 1) << "one file however long it is held";
}

// Keys are tested while the warning waits for the buttons: Escape ends the program there, any
// other key is dropped, so it does not cost the contestant their first turn.
TEST(Registration, EscapeWhileAButtonIsHeldAtTheStartEndsTheProgram) {
    Game game(kRegistration);
    const auto r = game.run("0 press 3\n100 key Esc\n600 stop\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(count(signals(r.log), "open P1.BIN ok"), 0);
    const auto ended = times_of(r.log, "exit 0");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_NEAR(static_cast<double>(ended[0]), 100, 5) << "while the button is still held";
}

TEST(Registration, AKeyWhileAButtonIsHeldAtTheStartIsDropped) {
    Game game(kRegistration);
    const auto r = game.run("0 press 3\n100 key x\n300 release 3\n400 press 3\n450 release 3\n600 stop\n");
    EXPECT_EQ(count(signals(r.log), "open P1.BIN ok"), 1) << "asked once, after the release";
    EXPECT_TRUE(in_order(signals(r.log), {"tone 500", "open HANDSOFF.BIN ok", "tone off", "open P1.BIN ok", "tone 1000",
                                          "open P2.BIN ok"}));
}

TEST(Registration, TwoButtonsAtOnceStartTheContestantAgain) {
    Game game(kRegistration);
    const auto r = game.run(
        "200 press 1\n200 press 2\n400 release 1\n400 release 2\n"
        "600 press 2\n650 release 2\n900 stop\n");
    EXPECT_EQ(signals(r.log), (std::vector<std::string>{"open P1.BIN ok", "leds 7", "tone 500", "open HANDSOFF.BIN ok",
                                                        "tone off", "open P1.BIN ok", "tone 1000", "tone off", "leds 0",
                                                        "open P2.BIN ok", "leds 7", "leds 0"}));
}

TEST(Registration, ATakenButtonStartsTheContestantAgain) {
    Game game(kRegistration);
    const auto r = game.run(
        "200 press 1\n250 release 1\n400 press 1\n450 release 1\n"
        "600 press 3\n650 release 3\n800 press 1\n850 release 1\n900 key Esc\n");
    const auto log = signals(r.log);
    EXPECT_EQ(count(log, "open P2.BIN ok"), 2) << "asked, and asked again after button 1";
    EXPECT_EQ(count(log, "tone 1000"), 3) << "two claims and contestant 1's buzz";
    EXPECT_TRUE(in_order(log, {"open P2.BIN ok", "open P2.BIN ok", "tone 1000", "tone off", "open UNLOCKED.BIN ok",
                               "tone 1000", "open P1.BIN ok", "tone off", "leds 1"}));
}

TEST(Registration, AKeyStartsTheContestantAgain) {
    Game game(kRegistration);
    const auto r = game.run("200 key x\n900 stop\n");
    EXPECT_EQ(times_of(r.log, "open P1.BIN ok").size(), 2u);
}

TEST(Registration, EscapeEndsTheProgramWithStatusZeroWithoutCredits) {
    Game game(kRegistration);
    const auto r = game.run("100 press 1\n150 release 1\n300 key Esc\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(signals(r.log), (std::vector<std::string>{"open P1.BIN ok", "leds 7", "tone 1000", "tone off", "leds 0",
                                                        "open P2.BIN ok", "leds 7", "leds 0", "exit 0"}));
}

TEST(Registration, BlinksTheLedsAndCyclesTheBorder) {
    Game game(kRegistration);
    const auto r = game.run("10000 stop\n");
    const auto borders = events(r.log, {"border"});
    // Colours 1 to 17 and 0, every 100 passes, over and over.
    ASSERT_GE(borders.size(), 20u);
    for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(borders[i], "border " + std::to_string((i + 1) % 18)) << i;
    const auto leds = events(r.log, {"leds"});
    ASSERT_GE(leds.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(leds.begin(), leds.begin() + 3),
              (std::vector<std::string>{"leds 7", "leds 0", "leds 7"}));
}

}  // namespace

namespace {

// The scripted runner itself: a run is a function of its script.
TEST(Runner, TheSameScriptGivesTheSameLogByteForByte) {
    const std::string ini = "PLAYER 1 = P1.BIN\nPLAYER 2 = P2.BIN\nUNLOCKED = UNLOCKED.BIN\nGAME = UNLOCKED\n";
    const std::string script =
        "100 press 1\n100 press 2\n150 release 1\n150 release 2\n300 press 2\n"
        "350 release 2\n400 press 1\n400 press 2\n450 release 1\n450 release 2\n"
        "500 key w\n600 key Enter\n700 key n\n800 key Enter\n5000 stop\n";
    Game first(ini);
    Game second(ini);
    const auto a = first.run(script);
    const auto b = second.run(script);
    EXPECT_EQ(a.log, b.log);
    EXPECT_TRUE(a.log.ends_with("5000 stopped\n")) << a.log;
}

}  // namespace
