// The deadlines a transmission pauses to: each pause counts from when its write left the line,
// a late wake-up is made up by the next pause, and no pause ends before its own write left.
#include <chrono>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "engine/encoder/PauseSchedule.h"
#include "engine/platform/Pause.h"
#include "support/PauseStubs.h"

namespace
{
using Clock = PauseSchedule::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// One write and the pause after it, in microseconds from the first write's start.
struct Step
{
    long writeStart;
    long writeLeft;  // its last byte left the line
    unsigned long pauseMs;
    long expectedEnd;
};

struct ScheduleCase
{
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const ScheduleCase& c, std::ostream* os)
{
    *os << c.name;
}

class PauseScheduleTest : public testing::TestWithParam<ScheduleCase>
{
};

TEST_P(PauseScheduleTest, PausesEndOnTheirDeadlines)
{
    const Clock::time_point origin = Clock::time_point() + std::chrono::hours(1);
    PauseSchedule schedule;
    for (const Step& step : GetParam().steps)
    {
        schedule.NoteWriteStart(origin + microseconds(step.writeStart));
        const Clock::time_point end =
            schedule.NextPauseEnd(step.pauseMs, origin + microseconds(step.writeLeft));
        EXPECT_EQ(std::chrono::duration_cast<microseconds>(end - origin).count(), step.expectedEnd)
            << "write started at " << step.writeStart;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PauseScheduleTest,
    testing::Values(
        // Each wake-up 120 us late: the next pause is that much shorter, so the lateness
        // does not add up over a send.
        ScheduleCase{"OvershootDoesNotAddUp",
                     {{0, 50, 10, 10050}, {10170, 10220, 10, 20100}, {20220, 20270, 10, 30150}}},
        // The time on the wire comes on top of the pause: a 15-byte frame at 14400 baud
        // (10.4 ms) is followed by the full 10 ms of silence, not by none.
        ScheduleCase{"WireTimeIsNotTakenOutOfThePause",
                     {{0, 10417, 10, 20417}, {20417, 30834, 10, 40834}}},
        // A 70-byte PIRA line at 2400 baud (292 ms): 500 ms of silence after it.
        ScheduleCase{"LongLineThenTheWholePause",
                     {{0, 291667, 500, 791667}, {791667, 808334, 500, 1308334}}},
        // A wake-up later than the whole next pause: no sleep after that write, and the
        // schedule keeps its grid for the one after.
        ScheduleCase{"VeryLateWakeUpEndsThePauseWhenTheWriteLeft",
                     {{0, 100, 10, 10100}, {25000, 25100, 10, 25100}, {25100, 25200, 10, 30300}}}),
    [](const testing::TestParamInfo<ScheduleCase>& info) { return std::string(info.param.name); });

std::vector<unsigned long>* s_recorded = nullptr;

void RecordPause(unsigned long milliseconds)
{
    s_recorded->push_back(milliseconds);
}

// A swapped-in pause is told the length asked for, whatever the deadline, and nothing sleeps.
TEST(PauseUntilTest, SwappedInPauseGetsTheRequestedLength)
{
    std::vector<unsigned long> recorded;
    s_recorded = &recorded;
    const Clock::time_point start = Clock::now();
    {
        const ScopedPause recording(RecordPause);
        PauseUntil(start + std::chrono::seconds(30), 10);
        PauseUntil(start - std::chrono::seconds(1), 500);
    }
    s_recorded = nullptr;

    EXPECT_EQ(recorded, (std::vector<unsigned long>{10, 500}));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
}

// The real pause wakes at the deadline, not before it; a deadline already past returns at once.
TEST(PauseUntilTest, RealPauseWakesAtTheDeadline)
{
    const Clock::time_point deadline = Clock::now() + milliseconds(30);
    PauseUntil(deadline, 30);
    EXPECT_GE(Clock::now(), deadline);

    const Clock::time_point before = Clock::now();
    PauseUntil(before - std::chrono::seconds(1), 10);
    EXPECT_LT(Clock::now() - before, milliseconds(50));
}
}
