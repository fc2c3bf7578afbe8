// The random pick's step rule and the slide show's untimed entries and gestures.
#include "input/host_controls.h"
#include "media/media_list.h"
#include "support/program_run.h"
#include "support/unit_fixture.h"

namespace {

class MediaShow : public GameUnitTest {
protected:
    // Fills a list with n files of this test's directory.
    void fill(MediaList& list, int n, std::int16_t seconds) {
        for (int i = 0; i < n; ++i) {
            const std::string name = std::string("F").append(std::to_string(i)).append(".BIN");
            dir_.write(name, std::string(4000, static_cast<char>('a' + i)));
            ASSERT_EQ(list.add((dir_.path() / name).c_str(), seconds), 0);
        }
    }
    qbtest::TempDir dir_;
    MediaList list_;
};

// Seed 1 gives the values 41, 18467, 6334, 26500, 19169, 15724: steps of 1, 3, 1, 5, 3, 3 among
// five entries, counted on from the entry shown before (from the head the first time).
TEST_F(MediaShow, RandomPickStepsOnFromTheEntryShownLast) {
    fill(list_, 5, 3);
    std::vector<std::ptrdiff_t> cursors;
    for (int i = 0; i < 6; ++i) {
        list_.show_random();
        cursors.push_back(list_.cursor());
    }
    EXPECT_EQ(cursors, (std::vector<std::ptrdiff_t>{1, 4, 0, 0, 3, 1}));
}

// The step rule (count x r) / 32768 + 1 holds exactly up to 32,768 entries, at the edge too
// (where a 16-bit count once turned negative). Seed 1 draws 41, 18467, 6334.
struct StepCase {
    int entries;
    std::vector<std::ptrdiff_t> steps;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.entries << " entries"; }

class RandomStep : public MediaShow, public ::testing::WithParamInterface<StepCase> {};

TEST_P(RandomStep, FollowsTheRuleFromOneDraw) {
    const StepCase& c = GetParam();
    dir_.write("A.BIN", "a");
    const std::string path = (dir_.path() / "A.BIN").string();
    for (int i = 0; i < c.entries; ++i) ASSERT_EQ(list_.add(path.c_str(), 3), 0);
    ASSERT_EQ(list_.count(), c.entries);
    std::vector<std::ptrdiff_t> steps;
    for (std::size_t i = 0; i < c.steps.size(); ++i) steps.push_back(list_.random_step());
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(random_value(), 26500) << "one value drawn a step";
}

INSTANTIATE_TEST_SUITE_P(Counts, RandomStep,
                         ::testing::Values(StepCase{1, {1, 1, 1}}, StepCase{5, {1, 3, 1}},
                                           StepCase{32767, {41, 18467, 6334}}, StepCase{32768, {42, 18468, 6335}}),
                         [](const auto& p) { return std::to_string(p.param.entries) + "Entries"; });

// Every step from 1 to count comes, for a list of 32,768 (one draw a step) and for a longer one
// (two draws a step).
class EveryStep : public MediaShow, public ::testing::WithParamInterface<int> {};

TEST_P(EveryStep, ComesSoonerOrLater) {
    const int entries = GetParam();
    dir_.write("A.BIN", "a");
    const std::string path = (dir_.path() / "A.BIN").string();
    for (int i = 0; i < entries; ++i) ASSERT_EQ(list_.add(path.c_str(), 3), 0);
    std::vector<bool> seen(static_cast<std::size_t>(entries) + 1, false);
    int missing = entries;
    for (int draw = 0; draw < 40 * entries && missing > 0; ++draw) {
        const std::ptrdiff_t step = list_.random_step();
        ASSERT_GE(step, 1);
        ASSERT_LE(step, entries);
        if (!seen[static_cast<std::size_t>(step)]) {
            seen[static_cast<std::size_t>(step)] = true;
            --missing;
        }
    }
    EXPECT_EQ(missing, 0);
}

INSTANTIATE_TEST_SUITE_P(Counts, EveryStep, ::testing::Values(32768, 40000),
                         [](const auto& p) { return std::to_string(p.param) + "Entries"; });

TEST_F(MediaShow, RandomPickOfOneEntryAlwaysShowsIt) {
    fill(list_, 1, 3);
    for (int i = 0; i < 3; ++i) {
        list_.show_random();
        EXPECT_EQ(list_.cursor(), 0);
    }
}

TEST_F(MediaShow, EmptyListDrawsNothingAndReadsNothing) {
    pc::push_key('x');
    list_.show_random();
    list_.show_all();
    EXPECT_EQ(random_value(), 41) << "no value drawn";
    EXPECT_TRUE(pc::key_ready()) << "the key stays waiting";
    EXPECT_EQ(list_.cursor(), -1);
}

TEST_F(MediaShow, UntimedSlidesWaitForAKeyAndIgnoreTheMouse) {
    fill(list_, 3, 0);
    using script::EventKind;
    later(10, EventKind::MouseDown, {}, pc::kMouseLeft | pc::kMouseRight);
    later(20, EventKind::Keys, {'x'});
    later(30, EventKind::Keys, {0, pc::kScanF1});  // two codes: two slides on
    later(40, EventKind::Keys, {pc::kKeyEscape});
    load_later();
    EXPECT_EQ(list_.show_all(), kEscaped);
    EXPECT_EQ(list_.cursor(), 1) << "four slides up: 0, 1, 2, 0";
}

TEST_F(MediaShow, LeftThenRightHeldTogetherEndTheShow) {
    fill(list_, 2, 3);
    for (int bits : {1, 3, 2, 0}) pc::mouse_push_buttons(static_cast<std::uint16_t>(bits));
    EXPECT_EQ(list_.show_all(), kHostBoth);
    EXPECT_EQ(list_.cursor(), 1) << "the first slide was up";
}

TEST_F(MediaShow, StartingTheShowDiscardsWaitingKeys) {
    fill(list_, 2, 3);
    type("\x1b");
    pc::mouse_push_buttons(4);
    pc::mouse_push_buttons(0);
    EXPECT_EQ(list_.show_all(), kHostBoth) << "the Escape typed before the show was dropped";
}

}  // namespace
