// When a scheduled message is on air: the days and hours as the settings write them, spans
// across midnight, and the local clock across a daylight-saving change (the zone is set for
// the test, as a station's machine would be).
#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/station/MessageSchedule.h"
#include "support/ScopedZone.h"

namespace
{
MessageSchedule ScheduleOf(const char* days, const char* hours)
{
    MessageSchedule schedule;
    if (*days)
        schedule.days = ParseMessageDays(days).value();
    if (*hours)
        schedule.hours = ParseMessageHours(hours).value();
    return schedule;
}

enum Day
{
    Sun,
    Mon,
    Tue,
    Wed,
    Thu,
    Fri,
    Sat
};

struct ActiveCase
{
    const char* name;
    const char* days;
    const char* hours;
    int weekday;
    int hour;
    int minute;
    bool active;
};

void PrintTo(const ActiveCase& c, std::ostream* os)
{
    *os << c.name;
}

class MessageActiveTest : public testing::TestWithParam<ActiveCase>
{
};

TEST_P(MessageActiveTest, ByTheLocalClock)
{
    const ActiveCase& c = GetParam();
    EXPECT_EQ(ScheduleOf(c.days, c.hours).IsActiveAt({c.weekday, c.hour, c.minute}), c.active);
}

INSTANTIATE_TEST_SUITE_P(
    Schedules, MessageActiveTest,
    testing::Values(
        ActiveCase{"EveryDayAllDay", "", "", Sun, 0, 0, true},
        ActiveCase{"WeekdaysOnMonday", "mon-fri", "", Mon, 12, 0, true},
        ActiveCase{"WeekdaysNotOnSaturday", "mon-fri", "", Sat, 12, 0, false},
        ActiveCase{"WeekendList", "sat,sun", "", Sun, 23, 59, true},
        ActiveCase{"RangeWrapsOverTheWeekEnd", "fri-mon", "", Sun, 9, 0, true},
        ActiveCase{"WrappedRangeLeavesMidweek", "fri-mon", "", Wed, 9, 0, false},
        ActiveCase{"MorningShowStarts", "", "06:00-10:00", Tue, 6, 0, true},
        ActiveCase{"MorningShowEndsBeforeItsEnd", "", "06:00-10:00", Tue, 9, 59, true},
        ActiveCase{"MorningShowOverAtItsEnd", "", "06:00-10:00", Tue, 10, 0, false},
        ActiveCase{"NotBeforeItsStart", "", "06:00-10:00", Tue, 5, 59, false},
        ActiveCase{"SecondSpan", "", "06:00-10:00,18:00-20:00", Tue, 19, 30, true},
        ActiveCase{"BetweenSpans", "", "06:00-10:00,18:00-20:00", Tue, 12, 0, false},
        ActiveCase{"NightBeforeMidnight", "", "22:00-02:00", Tue, 23, 0, true},
        ActiveCase{"NightAfterMidnight", "", "22:00-02:00", Wed, 1, 59, true},
        ActiveCase{"NightOver", "", "22:00-02:00", Wed, 2, 0, false},
        ActiveCase{"UntilMidnight", "", "22:00-24:00", Tue, 23, 59, true},
        ActiveCase{"UntilMidnightNotAfter", "", "22:00-24:00", Wed, 0, 0, false},
        // The part after midnight belongs to the day the span started.
        ActiveCase{"FridayNightGoesOnIntoSaturday", "fri", "22:00-02:00", Sat, 1, 0, true},
        ActiveCase{"FridayNightNotOnFridayMorning", "fri", "22:00-02:00", Fri, 1, 0, false},
        ActiveCase{"FridayNightItself", "fri", "22:00-02:00", Fri, 23, 0, true},
        ActiveCase{"WeekdayNightsNotIntoMonday", "mon-fri", "22:00-02:00", Mon, 1, 0, false}));

TEST(MessageScheduleTextTest, ReadsWhatTheSettingsMayHoldAndRefusesTheRest)
{
    for (const char* good : {"mon", "MON-FRI", "sat,sun", "fri-mon", " mon - wed , sun "})
        EXPECT_TRUE(ParseMessageDays(good)) << good;
    for (const char* bad : {"", "monday", "mon-", "mon,,tue", "1-5", "funday"})
        EXPECT_FALSE(ParseMessageDays(bad)) << bad;

    for (const char* good : {"06:00-10:00", "6:00-10:00", "22:00-02:00", "00:00-24:00",
                             "06:00-10:00,18:00-20:00"})
        EXPECT_TRUE(ParseMessageHours(good)) << good;
    for (const char* bad : {"", "06:00", "06:00-06:00", "24:00-02:00", "06:60-10:00",
                            "6-10", "06:00-10:00,", "25:00-02:00", "06:00-24:30", "0600-1000"})
        EXPECT_FALSE(ParseMessageHours(bad)) << bad;

    EXPECT_EQ(ParseMessageTarget("PS"), MessageTarget::Ps);
    EXPECT_EQ(ParseMessageTarget("rt"), MessageTarget::RadioText);
    EXPECT_FALSE(ParseMessageTarget("dps"));
}

TEST(MessageScheduleTextTest, StoredFormsReadBackAsTheyWere)
{
    for (const char* days : {"mon-fri", "sat,sun", "mon,wed,fri", "mon-wed,sat", "tue,wed"})
    {
        const auto parsed = ParseMessageDays(days);
        ASSERT_TRUE(parsed) << days;
        EXPECT_EQ(FormatMessageDays(*parsed), days);
    }
    EXPECT_EQ(FormatMessageDays(*ParseMessageDays("mon-sun")), "") << "every day is the default";
    EXPECT_EQ(FormatMessageDays(*ParseMessageDays("fri-mon")), "mon,fri-sun");

    for (const char* hours : {"06:00-10:00", "22:00-02:00", "06:00-10:00,18:00-24:00"})
        EXPECT_EQ(FormatMessageHours(*ParseMessageHours(hours)), hours);
    EXPECT_EQ(FormatMessageHours(*ParseMessageHours("00:00-24:00")), "");
}

// Seconds since the epoch of a UTC date and time.
std::time_t Utc(int year, int month, int day, int hour, int minute)
{
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    return timegm(&fields);
}

bool ActiveAt(const char* hours, std::time_t instant)
{
    return ScheduleOf("", hours).IsActiveAt(LocalClockAt(instant));
}

// Madrid goes from 02:00 CET to 03:00 CEST on 29 March 2026 (01:00 UTC): the hour from 02:00
// never shows on the clock.
TEST(MessageScheduleDaylightTest, TheSkippedHourIsNeverOnAirAndSpansEndByTheClock)
{
    ScopedZone madrid("Europe/Madrid");
    const std::time_t beforeJump = Utc(2026, 3, 29, 0, 59);  // 01:59 CET
    const std::time_t afterJump = Utc(2026, 3, 29, 1, 0);    // 03:00 CEST
    ASSERT_EQ(LocalClockAt(afterJump).hour, 3) << "the zone's rules are not installed";

    for (std::time_t at = Utc(2026, 3, 28, 23, 0); at < Utc(2026, 3, 29, 4, 0); at += 60)
        EXPECT_FALSE(ActiveAt("02:00-03:00", at)) << "an hour the clock skips";
    EXPECT_TRUE(ActiveAt("01:00-02:30", beforeJump));
    EXPECT_FALSE(ActiveAt("01:00-02:30", afterJump)) << "it ended when the clock passed 02:30";
    EXPECT_TRUE(ActiveAt("02:30-04:00", afterJump)) << "it started when the clock passed 02:30";
    EXPECT_EQ(LocalClockAt(afterJump).weekday, Sun);
}

// On 25 October 2026 Madrid goes back from 03:00 CEST to 02:00 CET (01:00 UTC): the hour from
// 02:00 shows twice.
TEST(MessageScheduleDaylightTest, TheRepeatedHourIsOnAirBothTimes)
{
    ScopedZone madrid("Europe/Madrid");
    const std::time_t firstTime = Utc(2026, 10, 25, 0, 30);   // 02:30 CEST
    const std::time_t secondTime = Utc(2026, 10, 25, 1, 30);  // 02:30 CET
    ASSERT_EQ(LocalClockAt(firstTime).hour, 2) << "the zone's rules are not installed";
    ASSERT_EQ(LocalClockAt(secondTime).hour, 2);

    EXPECT_TRUE(ActiveAt("02:00-03:00", firstTime));
    EXPECT_TRUE(ActiveAt("02:00-03:00", secondTime));
    EXPECT_FALSE(ActiveAt("02:00-03:00", Utc(2026, 10, 25, 2, 0))) << "03:00 CET";
    // A night span across the change keeps its clock times: on air 22:00 to 06:00 local.
    EXPECT_TRUE(ActiveAt("22:00-06:00", Utc(2026, 10, 25, 4, 59)));   // 05:59 CET
    EXPECT_FALSE(ActiveAt("22:00-06:00", Utc(2026, 10, 25, 5, 0)));   // 06:00 CET
}
}  // namespace
