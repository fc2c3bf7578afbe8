// The host view's rows composed from facts: what the scripted runs cannot reach (a resumed run,
// an unclaimed buzzer in a question, many devices, real device names and sources), and the
// numbers' forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/host_view/host_screen.h"
#include "frontend/sources/event_device/event_device.h"
#include "frontend/sources/fifo/fifo_device.h"
#include "frontend/sources/keyboard/keyboard_buzzers.h"
#include "frontend/sources/phones/phone_source.h"
#include "frontend/sources/sdl_joystick/joystick_fallback.h"
#include "support/text_rows.h"

namespace {

using host_view::Buzzer;
using host_view::Facts;

// Row r as text: CP437 bytes, trailing blanks cut.
std::string row(const host_view::Screen& screen, int r) {
    std::string text;
    for (int c = 0; c < host_view::kColumns; ++c) text += static_cast<char>(screen.character(r, c));
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Runs of blanks as one, leading blanks cut.
using qbtest::words;

host_view::Screen compose(const Facts& facts, const std::vector<Buzzer>& buzzers = {}, std::int64_t now_us = 0) {
    host_view::Screen screen;
    host_view::compose(facts, buzzers, now_us, screen);
    return screen;
}

Facts in_question(show::Phase phase) {
    Facts facts;
    host_view::note_question(facts, 3);
    host_view::note_phase(facts, phase, 0);
    return facts;
}

TEST(HostScreen, AResumedRunSaysFromWhichRecordTheEndOfALongPathKept) {
    Facts facts;
    host_view::note_resumed(facts, "/home/quiz/records/2026-01-05T09-00-00.jsonl", 0);
    EXPECT_EQ(row(compose(facts), host_view::kResumedRow),
              " resumed from /home/quiz/records/2026-01-05T09-00-00.jsonl");

    const std::string tail = "/final-round-2026-01-05T09-00-00.jsonl";
    host_view::note_resumed(facts, (std::string(100, 'd') + tail).c_str(), 0);
    const std::string shown = row(compose(facts), host_view::kResumedRow);
    EXPECT_EQ(shown.size(), 1u + 78u);
    EXPECT_EQ(shown.substr(0, 17), " resumed from ...");
    EXPECT_EQ(shown.substr(shown.size() - tail.size()), tail);
    EXPECT_EQ(row(compose(Facts{}), host_view::kResumedRow), "");
}

// After a resume the numbers go on from the record's questions from the first lock on; its
// questions' buzz orders are not in the record, so none is shown for them.
TEST(HostScreen, AResumedRunNumbersTheNextQuestionFromTheRecord) {
    Facts facts;
    host_view::note_resumed(facts, "/r.jsonl", 3);
    host_view::note_phase(facts, show::Phase::Locked, 0);
    host_view::Screen screen = compose(facts);
    EXPECT_EQ(words(row(screen, host_view::kHeadlineRow)), "QUESTION 4 LOCKED - buzzers must stay up.");
    EXPECT_NE(row(screen, host_view::kTitleRow).find("question 4 "), std::string::npos);
    EXPECT_EQ(words(row(screen, host_view::kBuzzHeaderRow)), "Buzz order: no question opened since the resume");

    host_view::note_question(facts, 4);
    host_view::note_phase(facts, show::Phase::NoAnswer, 0);
    host_view::note_phase(facts, show::Phase::Locked, 0);
    screen = compose(facts);
    EXPECT_EQ(words(row(screen, host_view::kHeadlineRow)), "QUESTION 5 LOCKED - buzzers must stay up.");
    EXPECT_EQ(words(row(screen, host_view::kBuzzHeaderRow)).substr(0, 34), "Buzz order of question 4: nobody h");
}

// The host must see at once that the show goes on without its record: the note takes the resumed
// row, in white on red, cut to the row.
TEST(HostScreen, ARecordThatStoppedIsSaidInPlaceOfWhereTheRunResumedFrom) {
    Facts facts;
    host_view::note_resumed(facts, "/home/quiz/records/first.jsonl", 0);
    facts.record_stopped = "the press record stopped at 21:04:33: No space left on device";
    const host_view::Screen screen = compose(facts);
    EXPECT_EQ(row(screen, host_view::kResumedRow), " " + facts.record_stopped);
    EXPECT_EQ(screen.attribute(host_view::kResumedRow, 1), 0x4F);
    facts.record_stopped += std::string(100, '!');
    EXPECT_EQ(row(compose(facts), host_view::kResumedRow).size(), 1u + 78u);
}

// A button nobody owns is shown as ignored; positions and gaps count the contestants only.
TEST(HostScreen, AnUnclaimedBuzzerIsIgnoredAndNotCounted) {
    Facts facts = in_question(show::Phase::Open);
    host_view::note_buzz(facts, {0, 3, 1, 1000000, false});
    host_view::note_buzz(facts, {2, 1, 2, 1004000, false});
    host_view::note_buzz(facts, {1, 2, 2, 1012345, false});
    const host_view::Screen screen = compose(facts);
    EXPECT_EQ(words(row(screen, 9)), "- buzzer 3 belongs to nobody: ignored");
    EXPECT_EQ(words(row(screen, 10)), "1. 2 contestant 2 first");
    EXPECT_EQ(words(row(screen, 11)), "2. 1 contestant 1 +8.3 ms");
}

// Presses outside a question (registration's claims, a press as a lock ends) are in no order.
TEST(HostScreen, BuzzesOutsideAQuestionAreLeftOut) {
    Facts facts;
    host_view::note_phase(facts, show::Phase::Registration, 1);
    host_view::note_buzz(facts, {0, 1, 1, 5, false});
    host_view::note_question(facts, 1);
    host_view::note_phase(facts, show::Phase::Open, 0);
    host_view::note_buzz(facts, {1, 1, 1, 10, false});
    host_view::note_phase(facts, show::Phase::Locked, 0);
    host_view::note_buzz(facts, {2, 2, 2, 20, false});
    ASSERT_EQ(facts.buzzes.size(), 1u);
    EXPECT_EQ(facts.buzzes[0].contestant, 1);
    // The lock names the next question; the order shown is still the last one's.
    const host_view::Screen screen = compose(facts);
    EXPECT_EQ(words(row(screen, host_view::kHeadlineRow)), "QUESTION 2 LOCKED - buzzers must stay up.");
    EXPECT_EQ(words(row(screen, host_view::kBuzzHeaderRow)), "Buzz order of question 1 ties: in random order");
}

TEST(HostScreen, DevicesWithSourceHeldAndLastPressAndWhatDoesNotFit) {
    std::vector<Buzzer> buzzers;
    Buzzer keyboard{"keyboard F5-F8", &sources::keyboard::kKind};
    keyboard.pressed = true;
    keyboard.last_press_us = 8'000'000;
    keyboard.last_button = 2;
    keyboard.last_port_button = 3;
    buzzers.push_back(keyboard);
    Buzzer pad{"Manette \u00E9lite with a very long name indeed", &sources::event_device::kKind};
    pad.held = true;
    pad.pressed = true;
    pad.last_press_us = 9'500'000;
    pad.last_button = 6;
    buzzers.push_back(pad);
    buzzers.push_back({"event7", &sources::fifo::kKind});
    buzzers.back().held = true;
    buzzers.back().flooding = true;  // said in place of its last press
    buzzers.push_back({"Old pad", &sources::sdl_joystick::kKind});
    Buzzer kicked{"Kicked pad", &sources::event_device::kKind};
    kicked.pressed = true;
    kicked.gone = true;
    kicked.gone_buzzer = 2;
    buzzers.push_back(kicked);
    for (int i = 0; i < 6; ++i) buzzers.push_back({"pad " + std::to_string(i), &sources::event_device::kKind});
    const host_view::Screen screen = compose(Facts{}, buzzers, 10'000'000);
    const int first = host_view::kDeviceHeaderRow + 1;
    EXPECT_EQ(words(row(screen, first)), "keyboard F5-F8 keyboard F7 = buzzer 3, 2 s ago");
    // The name cut at 28 cells, its é as CP437 0x82.
    EXPECT_EQ(row(screen, first + 1).substr(1, 28), "Manette \x82lite with a very lo");
    EXPECT_EQ(words(row(screen, first + 1).substr(29)), "event device HELD button 7 (no buzzer), 0 s ago");
    EXPECT_EQ(words(row(screen, first + 2)), "event7 FIFO HELD FLOODING, read throttled");
    EXPECT_EQ(words(row(screen, first + 3)), "Old pad SDL fallback never pressed");
    EXPECT_EQ(words(row(screen, first + 4)), "Kicked pad event device GONE unplugged: buzzer 2 is out");
    // Nine rows: eight devices and the count of the rest.
    EXPECT_EQ(words(row(screen, first + 7)), "pad 2 event device never pressed");
    EXPECT_EQ(words(row(screen, host_view::kRows - 1)), "... and 3 more");
}

// Phones: the URL they join at above the devices, each phone's round trip and uncertainty after
// its name (a name cut to make room), a lost phone marked; a phone whose clock is not known yet
// shows its name alone.
TEST(HostScreen, PhonesShowTheirRoundTripAndUncertaintyAndWhenLost) {
    Facts facts;
    facts.phones_url = "http://192.168.1.20:8080/?j=k3vq8mzt2hxa";
    std::vector<Buzzer> buzzers;
    Buzzer near{"Android Chrome on a long name", &sources::phones::kKind};
    near.phone = true;
    near.round_trip_us = 11'600;
    near.uncertainty_us = 2'400;
    buzzers.push_back(near);
    Buzzer gone{"iPhone Safari", &sources::phones::kKind};
    gone.phone = true;
    gone.round_trip_us = 9'000;
    gone.lost = true;
    buzzers.push_back(gone);
    Buzzer fresh{"Firefox", &sources::phones::kKind};
    fresh.phone = true;
    buzzers.push_back(fresh);
    const host_view::Screen screen = compose(facts, buzzers);
    EXPECT_EQ(words(row(screen, host_view::kPhonesRow)), "Phones join at http://192.168.1.20:8080/?j=k3vq8mzt2hxa");
    const int first = host_view::kDeviceHeaderRow + 1;
    EXPECT_EQ(row(screen, first).substr(1, 28),
              "Android Chrome o rt 12 \xF1"
              "2 ms");
    EXPECT_EQ(words(row(screen, first + 1)), "iPhone Safari lost phone never pressed");
    EXPECT_EQ(words(row(screen, first + 2)), "Firefox phone never pressed");
    EXPECT_EQ(row(compose(Facts{}, buzzers), host_view::kPhonesRow), "");
}

// The longest amount (80 digits) with the longest name shows whole over three rows, and the keys
// still fit below it, without the blank row.
// The joining QR code is worth its room while phones join: before this run's first question
// (a resumed run's too: its phones join anew) and while registration runs; never without phones.
TEST(HostScreen, PhonesMayJoinBeforeTheFirstQuestionAndWhileRegistrationRuns) {
    Facts facts;
    EXPECT_FALSE(host_view::phones_may_join(facts)) << "without --phones";
    facts.phones_url = "http://192.168.1.20:8080/?j=k3vq8mzt2hxa";
    EXPECT_TRUE(host_view::phones_may_join(facts));
    host_view::note_resumed(facts, "/tmp/show.jsonl", 3);
    host_view::note_phase(facts, show::Phase::Locked, 0);
    EXPECT_TRUE(host_view::phones_may_join(facts)) << "resumed, before this run's first question";
    host_view::note_question(facts, 4);
    host_view::note_phase(facts, show::Phase::Open, 0);
    EXPECT_FALSE(host_view::phones_may_join(facts)) << "a question is open";
    host_view::note_phase(facts, show::Phase::Registration, 2);
    EXPECT_TRUE(host_view::phones_may_join(facts)) << "registration runs again";
    host_view::note_phase(facts, show::Phase::Locked, 0);
    EXPECT_FALSE(host_view::phones_may_join(facts));
}

TEST(HostScreen, TheLongestAmountWrapsWhole) {
    Facts facts;
    show::Setup setup;
    setup.contestants[0] = {std::string(40, 'N'), true};
    host_view::note_setup(facts, setup);
    host_view::note_phase(facts, show::Phase::ScoreEntry, 1);
    const std::string digits(80, '7');
    host_view::note_entry(facts, {1, -1, digits, false});
    const host_view::Screen screen = compose(facts);
    const int r = host_view::kHeadlineRow;
    EXPECT_EQ(row(screen, r), " SCORE ENTRY for " + std::string(40, 'N') + " (1):");
    EXPECT_EQ(row(screen, r + 1), " -" + digits.substr(0, 77));
    EXPECT_EQ(row(screen, r + 2), " " + digits.substr(77));
    EXPECT_EQ(screen.attribute(r + 2, 1), 0x0E);  // yellow: the headline
    EXPECT_EQ(words(row(screen, r + 3)).substr(0, 11), "Enter adds,");
    EXPECT_EQ(screen.attribute(r + 3, 1), 0x07);
    EXPECT_EQ(words(row(screen, r + 5)), "Space: no board.");
}

TEST(HostScreen, TitleGivesTheQuestionAndTheRunningTime) {
    Facts facts;
    host_view::note_show_started(facts, 5'000'000);
    host_view::note_question(facts, 12);
    host_view::note_phase(facts, show::Phase::Open, 0);
    const std::string title = row(compose(facts, {}, 5'000'000 + 3'725'999'999), host_view::kTitleRow);
    EXPECT_EQ(words(title), "QuizBell host view question 12 running 1:02:05");
    EXPECT_EQ(title.size(), 79u);  // ends one cell from the edge
}

TEST(HostScreen, GapsToATenthOfAMillisecond) {
    const struct {
        std::int64_t gap_us;
        const char* text;
    } cases[] = {{0, "+0.0 ms"},   {12'340, "+12.3 ms"},      {12'350, "+12.4 ms"},
                 {999, "+1.0 ms"}, {1'234'567, "+1234.6 ms"}, {-300, "-0.3 ms"}};
    for (const auto& c : cases) EXPECT_EQ(host_view::gap_text(c.gap_us), c.text) << c.gap_us;
}

TEST(HostScreen, RowsAreUtf8LinesOfEightyCharacters) {
    Facts facts;
    show::Setup setup;
    setup.contestants[0] = {"Zo\x89", true};  // CP437
    host_view::note_setup(facts, setup);
    host_view::note_phase(facts, show::Phase::Answering, 1);
    const std::string text = host_view::screen_text(compose(facts));
    std::size_t lines = 0, at = 0;
    for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        ++lines;
        std::size_t characters = 0;
        for (std::size_t i = at; i < end; ++i) characters += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        EXPECT_EQ(characters, 80u) << lines;
    }
    EXPECT_EQ(lines, 30u);
    EXPECT_NE(text.find("JUDGING Zo\u00EB (1)"), std::string::npos);
    EXPECT_NE(text.find("\u25BA 1  Zo\u00EB"), std::string::npos);
}

}  // namespace
