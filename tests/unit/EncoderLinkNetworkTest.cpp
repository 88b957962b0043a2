// An encoder on the network gets exactly what a serial one gets: the same send, made once to a
// pseudo-terminal and once to a loopback listener, must deliver the same bytes (TCP) or the
// same messages, one datagram each (UDP).
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/encoder/EncoderLink.h"
#include "support/LoopbackListener.h"
#include "support/PauseStubs.h"
#include "support/PtyPair.h"
#include "support/StreamDrain.h"

namespace
{
struct StreamCase
{
    const char* name;
    EncoderProtocol protocol;
    TextCharset charset;
    bool split;
    const char* ps;  // UTF-8
    const char* rt;
    const char* address;  // the listener's loopback address
};

void PrintTo(const StreamCase& c, std::ostream* os)
{
    *os << c.name;
}

void Configure(EncoderLink& link, const StreamCase& c, const std::string& portName)
{
    link.SetPortName(wxString::FromUTF8(portName));
    link.SetProtocol(c.protocol);
    link.SetCharset(c.charset);
    link.SetSplit(c.split);
    link.SetDelay(RdsDelay::FromSeconds(3));
}

class NetworkStreamTest : public testing::TestWithParam<StreamCase>
{
protected:
    void SetUp() override
    {
        if (std::string(GetParam().address) == "::1" && !HasIpv6Loopback())
            GTEST_SKIP() << "no IPv6 loopback on this machine";
    }

    // What the same send writes to a serial line, one piece per pause.
    std::vector<std::string> SendToSerialLine()
    {
        PtyPair pty;
        EXPECT_TRUE(pty.IsOpen());
        EncoderLink link;
        Configure(link, GetParam(), pty.SlavePath());
        PausePieceRecorder recorder(pty);
        recorder.SetTerminator(GetParam().protocol == EncoderProtocol::Pira ? '\r' : '\x02');
        return recorder.Collect([&] { EXPECT_EQ(Send(link), SendOutcome::Sent); });
    }

    SendOutcome Send(EncoderLink& link)
    {
        return link.Send(FromUtf8(GetParam().ps), FromUtf8(GetParam().rt));
    }
};

TEST_P(NetworkStreamTest, TcpCarriesTheSerialLinesBytes)
{
    const std::vector<std::string> pieces = SendToSerialLine();
    ASSERT_FALSE(pieces.empty());
    LoopbackListener listener(LoopbackListener::Protocol::Tcp, GetParam().address);
    ASSERT_TRUE(listener.IsOpen());
    EncoderLink link;
    Configure(link, GetParam(), listener.PortName());
    {
        ScopedPause noPause;
        EXPECT_EQ(Send(link), SendOutcome::Sent);
    }
    EXPECT_EQ(link.GetLastSendProblem().kind, PortProblemKind::None);
    // The connection ended with the send: the listener read it to its end.
    EXPECT_EQ(listener.AcceptAndReadAll(2000),
              std::accumulate(pieces.begin(), pieces.end(), std::string()));
}

TEST_P(NetworkStreamTest, UdpSendsEachMessageAsOneDatagram)
{
    const std::vector<std::string> pieces = SendToSerialLine();
    ASSERT_FALSE(pieces.empty());
    LoopbackListener listener(LoopbackListener::Protocol::Udp, GetParam().address);
    ASSERT_TRUE(listener.IsOpen());
    EncoderLink link;
    Configure(link, GetParam(), listener.PortName());
    DatagramPauseRecorder recorder(listener);
    EXPECT_EQ(Send(link), SendOutcome::Sent);
    EXPECT_EQ(recorder.Finish(), pieces);
}

const StreamCase kStreamCases[] = {
    {"PiraLatin1Split", EncoderProtocol::Pira, TextCharset::Latin1, true, "RADIO ONE",
     "Canción de prueba", "127.0.0.1"},
    {"PiraRdsScroll", EncoderProtocol::Pira, TextCharset::Rds, false, "ÑANDÚ FM", "Café €5",
     "127.0.0.1"},
    {"PcsLatin1Split", EncoderProtocol::PcsElectronics, TextCharset::Latin1, true,
     "HELLO WORLD RADIO", "Now playing", "127.0.0.1"},
    {"PcsRdsScroll", EncoderProtocol::PcsElectronics, TextCharset::Rds, false, "ÑANDÚ",
     "Canción", "127.0.0.1"},
    {"PiraOverIpv6", EncoderProtocol::Pira, TextCharset::Latin1, true, "RADIO", "Song", "::1"},
    {"PcsOverIpv6", EncoderProtocol::PcsElectronics, TextCharset::Latin1, true, "RADIO", "Song",
     "::1"},
};

INSTANTIATE_TEST_SUITE_P(Sends, NetworkStreamTest, testing::ValuesIn(kStreamCases),
                         [](const testing::TestParamInfo<StreamCase>& info)
                         { return std::string(info.param.name); });
}
