// The merge of every device's reports by time stamp, with made-up reports and times: the settle
// window, equal stamps, the tie window, devices going away, and what it drops.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "frontend/sources/monotonic_clock.h"
#include "frontend/sources/report_merge.h"

namespace {

namespace li = sources;

constexpr std::int64_t kSettle = li::kDefaultSettleUs;

class MergeTest : public ::testing::Test {
protected:
    void submit(int device, std::int64_t t_us, std::uint32_t down, std::int64_t arrival_us,
                li::ReportKind kind = li::ReportKind::Buttons, std::int32_t uncertainty_us = 0) {
        li::Report report;
        report.t_us = t_us;
        report.uncertainty_us = uncertainty_us;
        report.device = device;
        report.kind = kind;
        report.down = down;
        li::merge_submit(merge_, report, arrival_us);
    }
    // A report read as soon as the kernel stamped it.
    void press(int device, std::int64_t t_us, std::uint32_t down) { submit(device, t_us, down, t_us); }

    // The changes due at now_us, each as "T_US[DEVICE:DOWN ...]".
    std::string take(std::int64_t now_us) {
        std::vector<li::MergedChange> changes;
        li::merge_take_due(merge_, now_us, changes);
        std::string out;
        for (const li::MergedChange& change : changes) {
            out += std::to_string(change.t_us) + "[";
            for (std::size_t i = 0; i < change.reports.size(); ++i)
                out += (i ? (i >= change.uncertain_from ? " ~" : " ") : "") + std::to_string(change.reports[i].device) +
                       ":" + std::to_string(change.reports[i].down);
            out += "]";
        }
        return out;
    }

    li::ReportMerge merge_;
};

TEST_F(MergeTest, AReportIsHeldForTheSettleWindowAfterItsStamp) {
    press(1, 10000, 1);
    EXPECT_EQ(li::merge_next_due_us(merge_), 10000 + kSettle);
    EXPECT_EQ(take(10000 + kSettle - 1), "");
    EXPECT_EQ(take(10000 + kSettle), "10000[1:1]");
    EXPECT_EQ(li::merge_next_due_us(merge_), li::kNever);
}

TEST_F(MergeTest, AReportStampedEarlierButReadLaterWithinTheWindowGoesFirst) {
    submit(2, 10300, 1, 10400);
    submit(1, 10000, 1, 11900);  // read 1.9 ms late: still inside its window
    EXPECT_EQ(take(20000), "10000[1:1]10300[2:1]");
}

TEST_F(MergeTest, AReportReadAfterItsWindowGoesOutWithTheNextChange) {
    submit(2, 10300, 1, 10400);
    EXPECT_EQ(take(10300 + kSettle), "10300[2:1]");
    submit(1, 10000, 1, 10300 + kSettle + 100);  // too late: the window is the limit
    EXPECT_EQ(take(20000), "10000[1:1]");
}

TEST_F(MergeTest, EqualStampsAreOneChangeEvenWhenReadApart) {
    submit(1, 10000, 1, 10100);
    submit(2, 10000, 4, 11500);
    submit(3, 10001, 1, 10200);
    EXPECT_EQ(take(20000), "10000[1:1 2:4]10001[3:1]");
}

TEST_F(MergeTest, AStampAheadOfItsArrivalIsHeldFromItsArrival) {
    submit(1, 900000, 1, 10000);  // a FIFO may be written with any stamps
    EXPECT_EQ(li::merge_next_due_us(merge_), 10000 + kSettle);
}

// ---- The tie window ----

struct TieCase {
    const char* name;
    std::int64_t window_us;
    std::vector<std::int64_t> stamps;  // one press of its own device each
    std::string changes;
    friend void PrintTo(const TieCase& c, std::ostream* os) { *os << c.name; }
};

class TieWindowTest : public MergeTest, public ::testing::WithParamInterface<TieCase> {};

TEST_P(TieWindowTest, PressesCloserThanTheWindowAreOneChange) {
    const TieCase& c = GetParam();
    merge_.tie_window_us = c.window_us;
    int device = 1;
    for (std::int64_t t : c.stamps) press(device++, t, 1);
    EXPECT_EQ(take(1000000), c.changes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TieWindowTest,
    ::testing::Values(TieCase{"NoWindowOneMicrosecondApart", 0, {1000, 1001}, "1000[1:1]1001[2:1]"},
                      TieCase{"JustInside", 5000, {1000, 5999}, "1000[1:1 2:1]"},
                      TieCase{"JustOutside", 5000, {1000, 6000}, "1000[1:1]6000[2:1]"},
                      // Measured from the change's first press, not from press to press.
                      TieCase{"AnchoredAtTheFirst", 5000, {1000, 4000, 7000}, "1000[1:1 2:1]7000[3:1]"}),
    [](const ::testing::TestParamInfo<TieCase>& param_info) { return std::string(param_info.param.name); });

TEST_F(MergeTest, TheTieWindowIsHeldBeforeTheChangeGoesOut) {
    merge_.tie_window_us = 5000;
    press(1, 10000, 1);
    EXPECT_EQ(li::merge_next_due_us(merge_), 10000 + 5000 + kSettle);
}

TEST_F(MergeTest, ATapShorterThanTheTieWindowStaysAPressAndARelease) {
    merge_.tie_window_us = 10000;
    press(1, 1000, 1);
    press(1, 3000, 0);
    press(2, 4000, 1);
    // The release cannot join the press's change; the other device's press joins the release's.
    EXPECT_EQ(take(1000000), "1000[1:1]3000[1:0 2:1]");
}

// ---- Devices and what is dropped ----

TEST_F(MergeTest, ADeviceRemovedWithAButtonHeldLetsItGo) {
    submit(1, 1000, 0, 1000, li::ReportKind::Attached);
    press(1, 2000, 5);
    submit(1, 9000, 0, 9000, li::ReportKind::Removed);
    std::vector<li::MergedChange> changes;
    li::merge_take_due(merge_, 1000000, changes);
    ASSERT_EQ(changes.size(), 3u);
    const li::Report& removal = changes[2].reports.at(0);
    EXPECT_EQ(removal.kind, li::ReportKind::Removed);
    EXPECT_EQ(removal.down, 0u);
    EXPECT_EQ(removal.changed, 5u);  // both held buttons go
    // Its reports after the removal are unknown to the merge: a later button report counts from
    // nothing held.
    press(1, 10000, 0);
    EXPECT_EQ(take(1000000), "");
}

TEST_F(MergeTest, ReportsThatChangeNothingAndRemovalsOfUnknownDevicesAreDropped) {
    press(1, 1000, 1);
    press(1, 2000, 1);
    submit(7, 3000, 0, 3000, li::ReportKind::Removed);
    EXPECT_EQ(take(1000000), "1000[1:1]");
}

// A stamp no clock reading can be (handed in from outside) would overflow the due time and the
// gaps after it: it is refused, and the device's next report is ordered as if it never came.
TEST_F(MergeTest, StampsOutsideTheClocksRangeAreRefused) {
    for (const std::int64_t t_us : {std::int64_t{1} << 62, li::kNever, li::kMaxStampUs + 1, std::int64_t{-1}})
        submit(1, t_us, 1, 1000);
    press(2, 1500, 1);
    press(1, 2000, 1);
    EXPECT_EQ(take(1000000), "1500[2:1]2000[1:1]");
}

TEST_F(MergeTest, ChangedButtonsAreTheDifferenceFromTheDevicesLastReport) {
    press(1, 1000, 0b0011);
    press(1, 2000, 0b0110);
    std::vector<li::MergedChange> changes;
    li::merge_take_due(merge_, 1000000, changes);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].reports[0].changed, 0b0011u);
    EXPECT_EQ(changes[1].reports[0].changed, 0b0101u);
}

TEST_F(MergeTest, OneDevicesReportsKeepTheirOrderWhateverTheirStamps) {
    press(1, 2000, 1);
    press(1, 1500, 0);  // stamped before the report it follows: taken as of that one's time
    press(2, 1800, 1);
    EXPECT_EQ(take(1000000), "1800[2:1]2000[1:1]2000[1:0]");
}

// Phones: a far phone's press stamped 20 ms before a near phone's arrives 55 ms after it. With
// the decision held for the far phone's delay bound it still goes first; without, it is too late.
TEST_F(MergeTest, TheDecisionIsHeldForTheSlowestPhonesDelayBound) {
    merge_.decision_delay_us = 70000;                           // the far phone's bound (65 ms) and the tolerance
    submit(2, 30000, 1, 35000, li::ReportKind::Buttons, 1500);  // near: 5 ms away
    EXPECT_EQ(li::merge_next_due_us(merge_), 30000 + 70000 + 2 * 1500);
    EXPECT_EQ(take(90000), "");
    submit(1, 10000, 1, 70000, li::ReportKind::Buttons, 1500);  // far: 60 ms away
    EXPECT_EQ(take(200000), "10000[1:1]30000[2:1]");
}

TEST_F(MergeTest, WithoutADecisionDelayALatePhonesPressIsNotWaitedFor) {
    submit(2, 30000, 1, 35000, li::ReportKind::Buttons, 1500);
    EXPECT_EQ(take(40000), "30000[2:1]");
}

// Stamps closer than their combined uncertainty are one change (a tie for the tie-break), and the
// change says which reports joined it that way; stamps further apart keep their order.
struct UncertainCase {
    const char* name;
    std::int64_t second_us;  // the second press's stamp; the first is at 10000
    std::int32_t first_uncertainty_us;
    std::int32_t second_uncertainty_us;
    const char* expected;
};

class UncertainTieTest : public MergeTest, public ::testing::WithParamInterface<UncertainCase> {};

TEST_P(UncertainTieTest, PressesCloserThanTheirUncertaintyAreATie) {
    const UncertainCase& c = GetParam();
    merge_.decision_delay_us = 10000;
    submit(1, 10000, 1, 12000, li::ReportKind::Buttons, c.first_uncertainty_us);
    submit(2, c.second_us, 1, c.second_us + 2000, li::ReportKind::Buttons, c.second_uncertainty_us);
    EXPECT_EQ(take(200000), c.expected);
}

const UncertainCase kUncertainCases[] = {
    {"OneMsApartWithinTwoMs", 11000, 1000, 1000, "10000[1:1 ~2:1]"},
    {"JustOutsideTheirSum", 12000, 1000, 1000, "10000[1:1]12000[2:1]"},
    {"OneSureOneNot", 11500, 0, 2000, "10000[1:1 ~2:1]"},
    {"BothSureStayApart", 10001, 0, 0, "10000[1:1]10001[2:1]"},
};

INSTANTIATE_TEST_SUITE_P(Merge, UncertainTieTest, ::testing::ValuesIn(kUncertainCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
