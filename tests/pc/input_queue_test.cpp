// The machine's input queues: every change reaches the program, one per read, in order.
#include <gtest/gtest.h>

#include "frontend/script/virtual_machine.h"
#include "pc/clock.h"
#include "pc/game_port.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/video.h"

namespace {

class InputQueues : public ::testing::Test {
protected:
    void SetUp() override {
        script::reset();
        pc::flush_keys();
        pc::game_port_set_attached(true);
        while (pc::game_port_read_tick() != pc::kGamePortButtonLines) {}
    }
};

TEST_F(InputQueues, PortChangesApplyOnePerRead) {
    pc::game_port_push_lines(0xD0);  // button 1 down
    pc::game_port_push_lines(0xF0);  // released again
    EXPECT_EQ(pc::game_port_read(), 0xD0);
    EXPECT_EQ(pc::game_port_read(), 0xF0);
    EXPECT_EQ(pc::game_port_read(), 0xF0);
}

TEST_F(InputQueues, EachReadGivesTheStampOfTheChangeItApplied) {
    pc::game_port_push_lines(0xD0, 1000);
    pc::game_port_push_lines(0xC0, 1001);
    std::int64_t t_us = -1;
    EXPECT_EQ(pc::game_port_read_stamped(t_us), 0xD0);
    EXPECT_EQ(t_us, 1000);
    EXPECT_EQ(pc::game_port_read_tick_stamped(t_us), 0xC0);
    EXPECT_EQ(t_us, 1001);
    EXPECT_EQ(pc::game_port_read_stamped(t_us), 0xC0);  // nothing queued: the lines' own stamp
    EXPECT_EQ(t_us, 1001);
}

// A stamp the port cannot carry whole is none, never a wrapped one that makes a later gap negative.
TEST_F(InputQueues, StampsOutsideTheClocksRangeAreNone) {
    const struct {
        std::int64_t pushed, read;
    } cases[] = {{0, 0},
                 {pc::kMaxStampUs, pc::kMaxStampUs},
                 {pc::kMaxStampUs + 1, 0},
                 {(std::int64_t{1} << 60) + 5, 0},
                 {INT64_MAX, 0},
                 {-7, 0}};
    for (const auto& c : cases) {
        pc::game_port_push_lines(0xD0, c.pushed);
        std::int64_t t_us = -1;
        EXPECT_EQ(pc::game_port_read_stamped(t_us), 0xD0);
        EXPECT_EQ(t_us, c.read) << "pushed " << c.pushed;
    }
    pc::game_port_push_lines(pc::kGamePortButtonLines);  // released, as the next test starts
}

TEST_F(InputQueues, AxisLinesTellWhetherABuzzerIsAttached) {
    pc::game_port_set_attached(false);
    EXPECT_EQ(pc::game_port_read_tick(), 0xFF);
    pc::game_port_set_attached(true);
    EXPECT_EQ(pc::game_port_read_tick(), 0xF0);
}

TEST_F(InputQueues, AnUnchangedQueryYieldsOneVirtualMillisecond) {
    pc::game_port_read();
    const auto before = script::now_ms();
    pc::game_port_read();
    EXPECT_EQ(script::now_ms(), before + 1);
}

// The program's deadline goes to every yield, passed or not, until a later call replaces it or
// kNoDeadline drops it: the frontend then lets the pass that acts on it come at once.
TEST_F(InputQueues, EachYieldIsHandedTheProgramsDeadlineUntilItIsReplaced) {
    pc::key_ready();  // the answer the next queries repeat
    const std::int64_t start = script::now_ms();
    pc::wake_at_ms(start + 1);
    pc::key_ready();
    EXPECT_EQ(script::last_wait_deadline_ms(), start + 1);
    pc::key_ready();
    EXPECT_EQ(script::last_wait_deadline_ms(), start + 1) << "passed, and still handed on";
    pc::wake_at_ms(start + 50);
    pc::wake_at_ms(start + 10);
    pc::key_ready();
    EXPECT_EQ(script::last_wait_deadline_ms(), start + 10) << "the later call holds";
    pc::wake_at_ms(pc::kNoDeadline);
    pc::key_ready();
    EXPECT_EQ(script::last_wait_deadline_ms(), pc::kNoDeadline);
}

// Without a deadline, a loop's waits block once the program has nothing new: but the first yield
// of each query after the display changed (or input came) lasts one pass, so code that queries
// once on its way to its next output is not held up.
TEST_F(InputQueues, AfterAChangeEachQueryFirstYieldsForAPassThenBlocks) {
    pc::wake_at_ms(pc::kNoDeadline);
    using Query = void (*)();
    const Query port = [] { pc::game_port_read(); };
    const Query key = [] { pc::key_ready(); };
    for (int pass = 0; pass < 3; ++pass) {  // whatever earlier tests left behind
        port();
        key();
    }
    EXPECT_EQ(script::last_wait_deadline_ms(), pc::kNoDeadline) << "nothing new: the loop waits";
    for (const bool by_display : {true, false}) {
        if (by_display) {
            pc::display_changed();
        } else {
            pc::game_port_push_lines(static_cast<std::uint8_t>(pc::kGamePortButtonLines & ~0x20));
            port();  // a button came in: input
        }
        for (const Query query : {key, port}) {
            const std::int64_t at = script::now_ms();
            query();
            EXPECT_EQ(script::last_wait_deadline_ms(), at + 1) << (by_display ? "display" : "button");
        }
        port();
        EXPECT_EQ(script::last_wait_deadline_ms(), pc::kNoDeadline) << "the second pass blocks";
    }
    pc::game_port_push_lines(pc::kGamePortButtonLines);
}

TEST_F(InputQueues, ExtendedKeysArriveAsZeroThenScanCode) {
    pc::push_extended_key(pc::kScanDelete);
    pc::push_key('c');
    EXPECT_EQ(pc::read_key(), 0);
    EXPECT_EQ(pc::read_key(), pc::kScanDelete);
    EXPECT_EQ(pc::read_key(), 'c');
    EXPECT_FALSE(pc::key_ready());
}

TEST_F(InputQueues, MouseStatesApplyOnePerRead) {
    pc::mouse_push_buttons(pc::kMouseLeft);
    pc::mouse_push_buttons(pc::kMouseLeft | pc::kMouseRight);
    pc::mouse_push_buttons(0);
    EXPECT_EQ(pc::mouse_button_state(), pc::kMouseLeft);
    EXPECT_EQ(pc::mouse_button_state(), pc::kMouseLeft | pc::kMouseRight);
    EXPECT_EQ(pc::mouse_button_state(), 0);
}

// A query whose own input waits returns at once; once its queue is empty, a repeated answer
// yields again. Three equal entries are queued, so only the queue tells them apart.
struct BacklogCase {
    const char* name;
    void (*queue_one)();
    unsigned (*query)();
};

void PrintTo(const BacklogCase& c, std::ostream* os) { *os << c.name; }

class Backlog : public InputQueues, public ::testing::WithParamInterface<BacklogCase> {};

TEST_P(Backlog, IsWorkedOffWithoutYieldingThenTheQueryYieldsAgain) {
    const BacklogCase& c = GetParam();
    c.query();
    for (int i = 0; i < 3; ++i) c.queue_one();
    const auto before = script::now_ms();
    for (int i = 0; i < 3; ++i) c.query();
    EXPECT_EQ(script::now_ms(), before) << "no virtual time while entries wait";
    c.query();  // finds the queue empty
    const auto drained = script::now_ms();
    c.query();
    EXPECT_EQ(script::now_ms(), drained + 1) << "an empty queue and the same answer: 1 ms";
}

INSTANTIATE_TEST_SUITE_P(Queues, Backlog,
                         ::testing::Values(BacklogCase{"Keys", [] { pc::push_key('k'); },
                                                       [] {
                                                           if (!pc::key_ready()) return 0u;
                                                           return unsigned{pc::read_key()};
                                                       }},
                                           BacklogCase{"MouseStates", [] { pc::mouse_push_buttons(pc::kMouseLeft); },
                                                       [] { return unsigned{pc::mouse_button_state()}; }},
                                           BacklogCase{"PortChanges", [] { pc::game_port_push_lines(0xD0); },
                                                       [] { return unsigned{pc::game_port_read()}; }}),
                         [](const ::testing::TestParamInfo<BacklogCase>& p) { return std::string(p.param.name); });

TEST_F(InputQueues, KeysBeyondTheQueueAreDroppedAndAnExtendedKeyGoesWholeOrNotAtAll) {
    for (std::size_t i = 0; i + 1 < pc::kKeyQueueCodes; ++i) pc::push_key('k');
    pc::push_extended_key(pc::kScanF1);  // one code of room: neither code goes in
    pc::push_key('z');
    pc::push_key('y');  // full
    for (std::size_t i = 0; i + 1 < pc::kKeyQueueCodes; ++i) ASSERT_EQ(pc::read_key(), 'k') << i;
    EXPECT_EQ(pc::read_key(), 'z');
    EXPECT_FALSE(pc::key_ready());
}

TEST_F(InputQueues, AMouseFloodKeepsTheLatestState) {
    for (std::size_t i = 0; i < pc::kMouseQueueStates + 100; ++i)
        pc::mouse_push_buttons(i % 2 == 0 ? pc::kMouseLeft : 0);
    pc::mouse_push_buttons(pc::kMouseMiddle);
    std::uint16_t last = 0;
    for (std::size_t i = 0; i < pc::kMouseQueueStates; ++i) last = pc::mouse_button_state();
    EXPECT_EQ(last, pc::kMouseMiddle);
    EXPECT_EQ(pc::mouse_button_state(), pc::kMouseMiddle) << "nothing left queued";
}

TEST(LedMask, FollowsScrollCapsNumOrder) {
    EXPECT_EQ(pc::led_mask_from_flags(pc::kFlagScrollLock), 1);
    EXPECT_EQ(pc::led_mask_from_flags(pc::kFlagCapsLock), 2);
    EXPECT_EQ(pc::led_mask_from_flags(pc::kFlagNumLock), 4);
    EXPECT_EQ(pc::led_mask_from_flags(pc::kLockFlags), 7);
}

}  // namespace
