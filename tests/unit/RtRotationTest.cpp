// The turns between songs, on the test's clock: the title for its time, each active message
// for its own, round again; a new title at once; a message instead of the title.
#include <gtest/gtest.h>

#include "engine/station/RtRotation.h"

namespace
{
using Clock = RtRotation::Clock;
using std::chrono::seconds;

ScheduledMessage Message(const char* text, int secondsOnAir, const char* hours = "")
{
    ScheduledMessage message;
    message.text = text;
    message.seconds = secondsOnAir;
    if (*hours)
        message.schedule.hours = ParseMessageHours(hours).value();
    return message;
}

class RtRotationTest : public testing::Test
{
protected:
    // The slot on air after a turn at `at`, and whether it changed there.
    std::pair<int, bool> At(int at, bool newTitle = false)
    {
        const RtRotation::Step step = m_rotation.Advance(m_start + seconds(at), m_clock, newTitle);
        return {m_rotation.GetSlot(), step.changed};
    }

    RtRotation m_rotation;
    LocalClock m_clock{3, 8, 0};  // Wednesday 08:00
    const Clock::time_point m_start = Clock::time_point() + std::chrono::hours(1);
};

constexpr int kTitle = RtRotation::kTitle;

TEST_F(RtRotationTest, TitleThenEachActiveMessageForItsTimeAndRoundAgain)
{
    m_rotation.SetMessages({Message("Call 555 1234", 10), Message("Night only", 5, "22:00-02:00"),
                            Message("Morning show", 15, "06:00-10:00")},
                           30);
    EXPECT_EQ(At(0, true), std::make_pair(kTitle, false));
    EXPECT_EQ(At(29), std::make_pair(kTitle, false));
    ASSERT_EQ(m_rotation.SlotEndsAt(), m_start + seconds(30));
    EXPECT_EQ(At(30), std::make_pair(0, true));
    EXPECT_EQ(At(39), std::make_pair(0, false));
    EXPECT_EQ(At(40), std::make_pair(2, true)) << "the night message is not active at 08:00";
    EXPECT_EQ(At(54), std::make_pair(2, false));
    EXPECT_EQ(At(55), std::make_pair(kTitle, true));
    EXPECT_EQ(At(85), std::make_pair(0, true));
    // A new title goes on air at once, and its time starts again.
    EXPECT_EQ(At(90, true), std::make_pair(kTitle, true));
    EXPECT_EQ(At(119), std::make_pair(kTitle, false));
    EXPECT_EQ(At(120), std::make_pair(0, true));
}

TEST_F(RtRotationTest, NoActiveMessageKeepsTheTitleOnAirForGood)
{
    m_rotation.SetMessages({Message("Night only", 5, "22:00-02:00")}, 30);
    EXPECT_EQ(At(0, true), std::make_pair(kTitle, false));
    for (int at : {30, 60, 3600})
        EXPECT_EQ(At(at), std::make_pair(kTitle, false)) << at;
    EXPECT_EQ(m_rotation.SlotEndsAt(), std::nullopt);
}

TEST_F(RtRotationTest, MessageWhoseHoursEndMakesWayAtOnceAndOneThatStartsJoins)
{
    m_rotation.SetMessages({Message("Morning show", 20, "06:00-10:00")}, 30);
    m_clock = {3, 9, 59};
    At(0, true);
    EXPECT_EQ(At(30), std::make_pair(0, true));
    m_clock = {3, 10, 0};
    EXPECT_EQ(At(31), std::make_pair(kTitle, true)) << "its hours are over";
    EXPECT_EQ(At(90), std::make_pair(kTitle, false));
    m_clock = {4, 6, 0};
    EXPECT_EQ(At(100), std::make_pair(0, true)) << "the title had its time";
}

TEST_F(RtRotationTest, MessagesInsteadOfTheTitleKeepItOffAirWhileActive)
{
    ScheduledMessage overnight = Message("Overnight automation", 10, "00:00-06:00");
    overnight.insteadOfTitle = true;
    m_rotation.SetMessages({overnight, Message("Call 555 1234", 5)}, 30);
    m_clock = {3, 1, 0};
    RtRotation::Step step = m_rotation.Advance(m_start, m_clock, true);
    EXPECT_TRUE(step.titleOffAir);
    EXPECT_EQ(m_rotation.GetSlot(), 0) << "the title's place goes to the first message";
    EXPECT_EQ(At(5, true), std::make_pair(0, false)) << "a new title stays off air";
    EXPECT_EQ(At(10), std::make_pair(1, true));
    EXPECT_EQ(At(15), std::make_pair(0, true)) << "the title has no turn";
    m_clock = {3, 6, 0};
    EXPECT_EQ(At(16), std::make_pair(kTitle, true)) << "morning: the title is back at once";
}

TEST_F(RtRotationTest, OneMessageInsteadOfTheTitleStaysOnAir)
{
    ScheduledMessage overnight = Message("Overnight automation", 10);
    overnight.insteadOfTitle = true;
    m_rotation.SetMessages({overnight}, 30);
    At(0, true);
    for (int at : {10, 20, 600})
        EXPECT_EQ(At(at), std::make_pair(0, false)) << at;
    EXPECT_EQ(m_rotation.SlotEndsAt(), std::nullopt);
}
}  // namespace
