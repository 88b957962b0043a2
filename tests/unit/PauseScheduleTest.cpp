// The deadlines a transmission pauses to: fixed steps from the first write, so a late wake-up is
// made up by the next pause, and never a pause that ends before its own write returned.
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
    long writeReturned;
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
            schedule.NextPauseEnd(step.pauseMs, origin + microseconds(step.writeReturned));
        EXPECT_EQ(std::chrono::duration_cast<microseconds>(end - origin).count(), step.expectedEnd)
            << "write started at " << step.writeStart;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PauseScheduleTest,
    testing::Values(
        // Each wake-up 120 us late: the next deadline still falls on the 10 ms grid.
        ScheduleCase{"OvershootDoesNotAddUp",
                     {{0, 50, 10, 10000}, {10120, 10170, 10, 20000}, {20120, 20170, 10, 30000}}},
        // The first deadline counts from when the first write started, not when it returned.
        ScheduleCase{"FirstPauseCountsFromTheFirstWrite", {{0, 4000, 10, 10000}}},
        // A write that returns after its deadline is followed by no sleep, and the schedule
        // keeps its grid: the next deadline is still the previous one plus the pause.
        ScheduleCase{"LateWriteEndsItsPauseWhenItReturns",
                     {{0, 100, 10, 10000}, {10000, 25000, 10, 25000}, {25000, 25100, 10, 30000}}},
        // PIRA's 500 ms pauses after lines of different lengths.
        ScheduleCase{"LongPauses", {{0, 900, 500, 500000}, {500300, 500800, 500, 1000000}}}),
    [](const testing::TestParamInfo<ScheduleCase>& info) { return std::string(info.param.name); });

// Only the first write sets the origin: later write starts do not move the schedule.
TEST(PauseScheduleOriginTest, LaterWritesDoNotMoveTheOrigin)
{
    const Clock::time_point origin = Clock::time_point() + std::chrono::hours(1);
    PauseSchedule schedule;
    schedule.NoteWriteStart(origin);
    schedule.NoteWriteStart(origin + milliseconds(3));
    schedule.NoteWriteStart(origin + milliseconds(6));
    EXPECT_EQ(schedule.NextPauseEnd(10, origin + milliseconds(7)), origin + milliseconds(10));
}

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
