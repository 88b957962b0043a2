// The pauses of both protocols are silence on the line: each starts when its message has left
// the line, at the line's speed, not when the message was queued. A pseudo-terminal has no line
// speed, so the port here is a double whose queue empties at the configured rate on the test's
// clock. Guards the fault where the pauses counted from the write's return: at 14400 baud a PS
// frame takes longer on the wire than its 10 ms pause, so frames left back to back, and a PIRA
// line at 2400 baud was followed by 210 ms of silence instead of 500.
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/encoder/EncoderLink.h"
#include "engine/platform/EncoderPortFactory.h"
#include "support/LineSpeedPort.h"
#include "support/PauseStubs.h"

namespace
{
using Time = LineSpeedPort::Time;

TestClock* s_clock = nullptr;

// The pause moves the test's clock instead of sleeping.
void AdvanceClock(unsigned long milliseconds)
{
    s_clock->Advance(std::chrono::milliseconds(milliseconds));
}

struct WireCase
{
    const char* name;
    EncoderProtocol protocol;
    unsigned baudRate;
    long pauseMs;
    std::size_t messages;
    const char* rt;
};

void PrintTo(const WireCase& c, std::ostream* os)
{
    *os << c.name;
}

// Every port the link makes is a line-speed double on the test's clock.
class LineSpeedFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        s_clock = &m_clock;
        m_previousMaker = SetEncoderPortMaker([this](const std::string&) {
            return std::make_unique<LineSpeedPort>(m_clock.AsLineClock(), m_record);
        });
    }

    void TearDown() override
    {
        SetEncoderPortMaker(m_previousMaker);
        s_clock = nullptr;
    }

    TestClock m_clock;
    LineSpeedPort::Record m_record;
    EncoderPortMaker m_previousMaker;
    ScopedPause m_pause{AdvanceClock};
};

class WirePacingTest : public LineSpeedFixture, public testing::WithParamInterface<WireCase>
{
};

TEST_P(WirePacingTest, EachPauseIsSilenceAfterTheMessageLeftTheLine)
{
    const WireCase& c = GetParam();
    EncoderLink link;
    link.SetPortName("ttyUSB0");
    link.SetProtocol(c.protocol);
    link.SetDelay(RdsDelay::FromSeconds(5));
    ASSERT_EQ(link.Send("RADIO ONE", wxString::FromUTF8(c.rt)), SendOutcome::Sent);

    const auto& messages = m_record.messages;
    ASSERT_EQ(messages.size(), c.messages);
    ASSERT_EQ(m_record.closes.size(), 1u);
    const Time pause = std::chrono::milliseconds(c.pauseMs);
    for (std::size_t i = 0; i < messages.size(); ++i)
    {
        // The last message's pause ends at the close.
        const Time next = i + 1 < messages.size() ? messages[i + 1].written : m_record.closes[0];
        EXPECT_EQ((next - messages[i].left).count(), pause.count())
            << "gap after message " << i << " (" << messages[i].bytes.size() << " bytes, "
            << (messages[i].left - messages[i].written).count() << " us on the wire)";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Protocols, WirePacingTest,
    testing::Values(
        // 183 frames; a PS frame of 15 bytes takes 10.4 ms at 14400 baud, more than its pause.
        WireCase{"PcsElectronicsAt14400", EncoderProtocol::PcsElectronics, 14400, 10, 183,
                 "Now playing: Artist - Title of the song"},
        // Four lines, the RT line of about 70 bytes taking 290 ms at 2400 baud.
        WireCase{"PiraAt2400", EncoderProtocol::Pira, 2400, 500, 4,
                 "Now playing: Some Artist - A rather long title of the song on air"}),
    [](const testing::TestParamInfo<WireCase>& info) { return std::string(info.param.name); });

// The rate the line runs at is the protocol's: the double's wire times are only right if the
// transmission sets it.
TEST_F(LineSpeedFixture, TheLineRunsAtTheProtocolsRate)
{
    EncoderLink link;
    link.SetPortName("ttyUSB0");
    link.SetProtocol(EncoderProtocol::Pira);
    ASSERT_EQ(link.Send("RADIO", ""), SendOutcome::Sent);
    ASSERT_FALSE(m_record.messages.empty());
    const LineSpeedPort::Message& first = m_record.messages.front();
    EXPECT_EQ((first.left - first.written).count(),
              static_cast<long long>(first.bytes.size()) * 10 * 1000000 / 2400);
}
}
