// The controller as a service drives it: connected at once whatever the port, the texts sent
// unasked and retried like a title, and a failure in force that a front end can ask about.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/station/StationController.h"

namespace
{
using Clock = StationController::Clock;
using std::chrono::milliseconds;

class StationServiceTest : public testing::Test
{
protected:
    StationServiceTest() : m_station([this](const wxString& line) { m_log.push_back(line); })
    {
        m_input.ps = "RADIO";
        m_input.rt = "Typed RT";
        m_station.SetNowPlayingPath("/nonexistent/CurrentSong.txt");
    }

    // One tick at start + at, ended with the outcome; the send it made, if any.
    std::optional<SongSend> Tick(milliseconds at, SendOutcome outcome)
    {
        const Clock::time_point now = m_start + at;
        std::optional<SongSend> send = m_station.StartSongTick(m_input, now);
        if (send)
            m_station.FinishSongTick(*send, outcome, now, wxDateTime::Now());
        return send;
    }

    StationController m_station;
    std::vector<wxString> m_log;
    SongTickInput m_input;
    Clock::time_point m_start = Clock::now();
};

TEST_F(StationServiceTest, TextsGoOutAtStartAndAreRetriedUntilSent)
{
    m_station.ConnectUnattended();
    EXPECT_TRUE(m_station.IsConnected());
    const std::optional<SongSend> first = Tick(milliseconds(0), SendOutcome::CouldNotOpen);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->hasTitle);
    EXPECT_EQ(first->ps, "RADIO");
    EXPECT_EQ(first->rt, "Typed RT");
    EXPECT_TRUE(m_station.HasFailureInForce());

    EXPECT_FALSE(Tick(milliseconds(500), SendOutcome::Sent)) << "the pause is a second";
    EXPECT_TRUE(Tick(milliseconds(1000), SendOutcome::CouldNotOpen));
    EXPECT_FALSE(Tick(milliseconds(2500), SendOutcome::Sent)) << "then two";
    EXPECT_TRUE(Tick(milliseconds(3000), SendOutcome::Sent));
    EXPECT_FALSE(m_station.HasFailureInForce());
    EXPECT_FALSE(Tick(milliseconds(60000), SendOutcome::Sent)) << "sent: not again";

    ASSERT_EQ(m_log.size(), 1u) << "a repeated failure is logged once";
    EXPECT_EQ(m_log[0], "Send failed: the serial port could not be opened: it is missing or held "
                        "by another program; the texts will be sent again");
}

TEST_F(StationServiceTest, ChangedTextsGoOutAtTheNextTick)
{
    m_input.sendCurrent = true;
    m_station.ConnectUnattended();
    ASSERT_TRUE(Tick(milliseconds(0), SendOutcome::Sent)) << "no title yet: the texts alone";
    EXPECT_FALSE(Tick(milliseconds(500), SendOutcome::Sent));

    m_input.ps = "NEWNAME";
    m_station.RequestTextsSend();
    const std::optional<SongSend> again = Tick(milliseconds(1000), SendOutcome::Sent);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->ps, "NEWNAME");
    EXPECT_EQ(again->rt, "Typed RT");
}

TEST_F(StationServiceTest, WindowNeverSendsTextsUnasked)
{
    // A window's connection sends nothing until a title arrives or the operator clicks.
    m_station.SetLinkSettings(LinkSettings{});
    m_station.SetUnattended(true);
    m_station.Connect();  // the port is empty: refused, and nothing happens either way
    EXPECT_FALSE(Tick(milliseconds(0), SendOutcome::Sent));
}
}
