// The station fed from a network source: a pushed line takes the same path as a file's (the
// format, the static text for an empty line) and reaches the encoder, here a pseudo-terminal;
// the source's failures come back as the tick's warnings.
#include <condition_variable>
#include <mutex>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/station/StationController.h"
#include "support/FreeLoopbackPort.h"
#include "support/PauseStubs.h"
#include "support/PtyPair.h"
#include "support/TempFolder.h"

namespace
{
class NetworkStationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsOk());
        ASSERT_TRUE(m_pty.IsOpen());
        m_port = m_folder / "ttyEncoder";
        ASSERT_EQ(symlink(m_pty.SlavePath().c_str(), m_port.c_str()), 0);
        LinkSettings link;
        link.portName = m_port;
        link.protocol = EncoderProtocol::Pira;
        m_station.SetLinkSettings(link);
        m_station.SetNowPlayingWake([this] {
            const std::lock_guard<std::mutex> lock(m_mutex);
            ++m_wakes;
            m_woken.notify_all();
        });
        m_input.sendCurrent = true;
        m_input.ps = "RADIO";
        m_input.staticText = "Station slogan";

        FreeLoopbackPort(SOCK_DGRAM, &m_to);  // for the listener
        m_sender = socket(AF_INET, SOCK_DGRAM, 0);
    }
    void TearDown() override { close(m_sender); }

    wxString SourceName() const
    {
        return wxString::Format("listen:udp:127.0.0.1:%d", ntohs(m_to.sin_port));
    }

    void Push(const std::string& line)
    {
        sendto(m_sender, line.data(), line.size(), 0, reinterpret_cast<const sockaddr*>(&m_to),
               sizeof m_to);
    }

    // Ticks at each wake until a tick sends the title; pushes the line again meanwhile (the
    // listener may not have bound yet, and an earlier line may still be on its way). False on
    // time-out.
    bool TickUntilSent(const std::string& line, const wxString& title)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline)
        {
            unsigned seen;
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                seen = m_wakes;
            }
            Push(line);
            const SongTickResult result = m_station.Tick(m_input);
            m_warnings.insert(m_warnings.end(), result.warnings.begin(), result.warnings.end());
            if (result.send && result.send->title == title)
                return true;
            std::unique_lock<std::mutex> lock(m_mutex);
            m_woken.wait_for(lock, std::chrono::milliseconds(200),
                             [&] { return m_wakes != seen; });
        }
        return false;
    }

    TempFolder m_folder;
    PtyPair m_pty;
    ScopedPause m_noPauses;
    std::string m_port;
    StationController m_station;
    SongTickInput m_input;
    sockaddr_in m_to{};
    int m_sender = -1;
    std::mutex m_mutex;
    std::condition_variable m_woken;
    unsigned m_wakes = 0;
    std::vector<wxString> m_warnings;
};

TEST_F(NetworkStationTest, APushedLineGoesOnAirThroughTheFeedFormat)
{
    FeedFormat format;
    format.format = "%t by %a";
    m_station.SetFeedFormat(format);
    m_station.SetNowPlayingPath(SourceName());
    EXPECT_FALSE(m_station.IsNowPlayingFile());
    ASSERT_EQ(m_station.Connect(), StationController::ConnectResult::Connected);

    EXPECT_TRUE(TickUntilSent("Massive Attack - Teardrop\n", "Teardrop by Massive Attack"));
    EXPECT_NE(m_pty.ReadAvailable(2000).find("Teardrop by Massive Attack"), std::string::npos)
        << "the title reached the encoder";
    // An empty line sends the static text, as an empty file does.
    EXPECT_TRUE(TickUntilSent("\r\n", "Station slogan"));

    // Disconnected, the port is let go: another listener may take it.
    m_station.Disconnect();
    const int again = socket(AF_INET, SOCK_DGRAM, 0);
    EXPECT_EQ(bind(again, reinterpret_cast<const sockaddr*>(&m_to), sizeof m_to), 0);
    close(again);
}

TEST_F(NetworkStationTest, ASourceThatFailsIsAWarningOfTheTick)
{
    // The port is taken: the source says so once, and nothing goes out.
    const int taken = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_EQ(bind(taken, reinterpret_cast<const sockaddr*>(&m_to), sizeof m_to), 0);
    m_station.SetNowPlayingPath(SourceName());
    ASSERT_EQ(m_station.Connect(), StationController::ConnectResult::Connected);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (m_warnings.empty() && std::chrono::steady_clock::now() < deadline)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_woken.wait_for(lock, std::chrono::milliseconds(100));
        lock.unlock();
        const SongTickResult result = m_station.Tick(m_input);
        m_warnings.insert(m_warnings.end(), result.warnings.begin(), result.warnings.end());
    }
    close(taken);
    ASSERT_EQ(m_warnings.size(), 1u);
    EXPECT_NE(m_warnings[0].find(SourceName()), wxString::npos) << m_warnings[0];
    EXPECT_NE(m_warnings[0].find("in use"), wxString::npos) << m_warnings[0];
}
}
