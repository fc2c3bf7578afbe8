// A device's events into reports (SYN_REPORT, SYN_DROPPED both ways) and its key codes into
// button numbers.
#include <gtest/gtest.h>

#include <linux/input.h>

#include <ostream>
#include <string>
#include <vector>

#include "frontend/sources/input_events/button_numbering.h"
#include "frontend/sources/input_events/report_assembler.h"
#include "frontend/sources/input_nodes/device_watch.h"
#include "frontend/sources/monotonic_clock.h"

namespace {

namespace li = sources::input_events;

input_event event(unsigned short type, unsigned short code, int value, std::int64_t t_us = 0) {
    input_event e{};
    e.input_event_sec = static_cast<decltype(e.input_event_sec)>(t_us / 1000000);
    e.input_event_usec = static_cast<decltype(e.input_event_usec)>(t_us % 1000000);
    e.type = type;
    e.code = code;
    e.value = value;
    return e;
}
input_event key(int button, int value) {
    return event(EV_KEY, static_cast<unsigned short>(BTN_TRIGGER + button), value);
}
input_event report_end(std::int64_t t_us) { return event(EV_SYN, SYN_REPORT, 0, t_us); }
input_event dropped() { return event(EV_SYN, SYN_DROPPED, 0); }

class AssemblerTest : public ::testing::Test {
protected:
    // The reports the events make, each as "T_US:DOWN".
    std::string feed(std::initializer_list<input_event> events) {
        std::string out;
        sources::ButtonReport report;
        for (const input_event& e : events)
            if (li::assemble(assembler_, e, report))
                out += (out.empty() ? "" : " ") + std::to_string(report.t_us) + ":" + std::to_string(report.down);
        return out;
    }

    li::ButtonNumbering numbering_ = li::numbering_from_trigger(20);
    li::ReportAssembler assembler_{&numbering_, li::DropRule::Raw};
};

TEST_F(AssemblerTest, TheEventsUpToASynReportAreOneReportStampedWithIt) {
    EXPECT_EQ(feed({key(0, 1), key(5, 1), report_end(1000250), key(0, 0), report_end(2000000)}),
              "1000250:33 2000000:32");
}

TEST_F(AssemblerTest, AReportThatChangesNoButtonGivesNothing) {
    EXPECT_EQ(feed({key(3, 1), report_end(10)}), "10:8");
    EXPECT_EQ(feed({event(EV_ABS, ABS_X, 100), report_end(20)}), "");
    EXPECT_EQ(feed({key(3, 2), report_end(30)}), "");                // autorepeat: still held
    EXPECT_EQ(feed({event(EV_KEY, KEY_A, 1), report_end(40)}), "");  // not one of its buttons
    EXPECT_EQ(feed({key(3, 0), key(3, 1), report_end(50)}), "");     // up and down again within one
}

TEST_F(AssemblerTest, RawSynDroppedDropsTheReportAndEverythingUpToTheNextSynReport) {
    EXPECT_EQ(feed({key(0, 1), report_end(10), key(1, 1), dropped(),  // the report being gathered is lost
                    key(2, 1), report_end(20),                        // and so is the one after the drop
                    key(3, 1), report_end(30)}),
              "10:1 30:9");
}

TEST_F(AssemblerTest, ResyncSynDroppedTakesTheStateThatFollowsAsOneReport) {
    assembler_.drop_rule = li::DropRule::Resync;
    // libevdev follows the drop with the changes that bring the state up to date.
    EXPECT_EQ(feed({key(0, 1), report_end(10), key(1, 1), dropped(), key(0, 0), key(2, 1), report_end(20), key(3, 1),
                    report_end(30)}),
              "10:1 20:4 30:12");
}

TEST_F(AssemblerTest, ButtonsBeyondThirtyTwoAreCountedButNeverHeld) {
    li::ButtonNumbering many = li::numbering_from_trigger(40);
    li::ReportAssembler assembler{&many, li::DropRule::Raw};
    sources::ButtonReport report;
    EXPECT_EQ(many.count, 40);
    EXPECT_FALSE(li::assemble(assembler, key(35, 1), report));
    EXPECT_FALSE(li::assemble(assembler, report_end(10), report));
}

// ---- Numbering ----

struct NumberingCase {
    const char* name;
    std::vector<int> codes;     // the key codes a device has
    std::vector<int> in_order;  // the same codes by button number
    friend void PrintTo(const NumberingCase& c, std::ostream* os) { *os << c.name; }
};

class NumberingTest : public ::testing::TestWithParam<NumberingCase> {};

TEST_P(NumberingTest, JoystickCodesFirstThenTheOthers) {
    std::bitset<KEY_CNT> has;
    for (int code : GetParam().codes) has.set(static_cast<std::size_t>(code));
    const li::ButtonNumbering numbering = li::number_buttons(has);
    ASSERT_EQ(numbering.count, static_cast<int>(GetParam().in_order.size()));
    for (std::size_t i = 0; i < GetParam().in_order.size(); ++i)
        EXPECT_EQ(numbering.button_of[static_cast<std::size_t>(GetParam().in_order[i])], static_cast<int>(i));
    EXPECT_EQ(numbering.button_of[KEY_Z], -1);  // a code the device does not have
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberingTest,
    ::testing::Values(NumberingCase{"Gamepad",
                                    {BTN_START, BTN_SOUTH, BTN_EAST, BTN_SELECT},
                                    {BTN_SOUTH, BTN_EAST, BTN_SELECT, BTN_START}},
                      NumberingCase{"Joystick", {BTN_THUMB, BTN_TRIGGER, BTN_TOP}, {BTN_TRIGGER, BTN_THUMB, BTN_TOP}},
                      NumberingCase{"KeysAndMouseButtonsAfter",
                                    {BTN_LEFT, KEY_A, BTN_TRIGGER, BTN_TRIGGER_HAPPY1},
                                    {BTN_TRIGGER, BTN_TRIGGER_HAPPY1, KEY_A, BTN_LEFT}}),
    [](const ::testing::TestParamInfo<NumberingCase>& param_info) { return std::string(param_info.param.name); });

// Only 0 (up), 1 (down) and 2 (autorepeat) are key values: any other leaves the button as it was.
TEST_F(AssemblerTest, OnlyZeroOneAndTwoAreKeyValues) {
    EXPECT_EQ(feed({key(0, -5), report_end(10)}), "");
    EXPECT_EQ(feed({key(0, 3), key(1, 1 << 30), report_end(20)}), "");
    EXPECT_EQ(feed({key(0, 1), report_end(30)}), "30:1");
    EXPECT_EQ(feed({key(0, -1), report_end(40)}), "");  // still held
    EXPECT_EQ(feed({key(0, 0), report_end(50)}), "50:0");
}

// A stamp of seconds and microseconds the clock cannot give: that report is dropped, the ones
// after it are read as before.
TEST_F(AssemblerTest, AStampOutsideTheClocksRangeDropsItsReport) {
    const auto stamped = [](std::int64_t sec, std::int64_t usec) {
        input_event e = report_end(0);
        e.input_event_sec = static_cast<decltype(e.input_event_sec)>(sec);
        e.input_event_usec = static_cast<decltype(e.input_event_usec)>(usec);
        return e;
    };
    const std::int64_t cases[][2] = {
        {std::int64_t{1} << 62, 0}, {sources::kMaxStampSeconds, 0}, {-1, 0}, {5, 1000000}, {5, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(feed({key(2, 1), stamped(c[0], c[1])}), "") << c[0] << " s " << c[1] << " us";
        EXPECT_EQ(feed({key(2, 1), report_end(60)}), "60:4");
        EXPECT_EQ(feed({key(2, 0), report_end(70)}), "70:0");
    }
    EXPECT_EQ(feed({key(2, 1), stamped(sources::kMaxStampSeconds - 1, 999999)}),
              std::to_string(sources::kMaxStampUs - 1) + ":4");
}

TEST(FifoNumbering, TwentyTriggersInOrder) {
    const li::ButtonNumbering numbering = li::numbering_from_trigger(20);
    EXPECT_EQ(numbering.count, 20);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(numbering.button_of[static_cast<std::size_t>(BTN_TRIGGER + i)], i);
}

TEST(EventNodeName, OnlyEventAndANumber) {
    for (const char* name : {"event0", "event17"}) EXPECT_TRUE(sources::input_nodes::is_event_node_name(name)) << name;
    for (const char* name : {"event", "events", "event1a", "js0", "mouse0", "xevent1"})
        EXPECT_FALSE(sources::input_nodes::is_event_node_name(name)) << name;
}

}  // namespace
