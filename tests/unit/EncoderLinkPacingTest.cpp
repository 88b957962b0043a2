// The real pauses of both protocols: the encoder needs them, so a send may never be faster than
// their sum. Only the low side is checked; how close a send comes to it is the benchmark's job.
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "engine/encoder/EncoderLink.h"
#include "support/StreamDrain.h"

namespace
{
using Clock = std::chrono::steady_clock;

class SendPacingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pty.IsOpen());
        m_link.SetPortName(m_pty.SlavePath());
        m_link.SetDelay(RdsDelay::FromSeconds(5));
    }

    // Sends with the real pauses; returns how long the send blocked and what arrived.
    Clock::duration TimeSend(std::string& stream)
    {
        StreamDrain drain(m_pty);
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(m_link.Send("RADIO", "Song"), SendOutcome::Sent);
        const Clock::duration elapsed = Clock::now() - start;
        stream = drain.Finish();
        return elapsed;
    }

    PtyPair m_pty;
    EncoderLink m_link;
};

TEST_F(SendPacingTest, PcsElectronicsSendTakesAtLeastItsFramePauses)
{
    m_link.SetProtocol(EncoderProtocol::PcsElectronics);

    std::string stream;
    const Clock::duration elapsed = TimeSend(stream);

    EXPECT_EQ(stream.size(), 4u + 2103u);
    EXPECT_GE(elapsed, std::chrono::milliseconds(183 * 10));
}

TEST_F(SendPacingTest, FourLinePiraSendTakesAtLeastItsLinePauses)
{
    m_link.SetProtocol(EncoderProtocol::Pira);

    std::string stream;
    const Clock::duration elapsed = TimeSend(stream);

    EXPECT_EQ(stream, "LABPER=9\rDPS1MOD=2\rDPS1=RADIO\rRT1=Song\r");
    EXPECT_GE(elapsed, std::chrono::milliseconds(4 * 500));
}
}
