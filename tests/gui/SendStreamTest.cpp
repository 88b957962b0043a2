// The window's side of sending: its controls and buttons reach the encoder link, and what the
// link reports becomes the operator's message boxes. The byte streams themselves are checked
// against the link below the window (tests/unit/EncoderLinkStreamTest.cpp).
#include <string>
#include <vector>

#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "engine/encoder/PcsFrames.h"
#include "support/GuiControls.h"
#include "support/GuiTestSupport.h"
#include "support/PauseStubs.h"

namespace
{
using Pieces = std::vector<std::string>;

class SendStreamTest : public FrameOnPtyTest
{
protected:
    void UseProtocol(int protocol)
    {
        SelectProtocol(m_frame, protocol);
        m_recorder.SetTerminator(protocol == kPira ? '\r' : '\x02');
    }

    Pieces Send(const wxString& ps, const wxString& rt, bool split)
    {
        return m_recorder.Collect([&] { m_frame->SendRds(ps, rt, split); });
    }

    // A send that must stop at the port: the error box, and nothing on the line.
    void SendExpectingConfigurationFailure(bool split = true)
    {
        ShownMessage shown;
        m_recorder.ClearPauses();
        wxTEST_DIALOG(m_frame->SendRds("RADIO", "Song", split), ExpectMessageBox(shown, wxID_OK));
        EXPECT_TRUE(shown.shown);
        EXPECT_TRUE(shown.message.StartsWith("Could not configure the serial port\n")) << shown.message;
        EXPECT_EQ(shown.caption, "Telvio");
        EXPECT_EQ(shown.style & (wxOK | wxICON_MASK), wxOK | wxICON_ERROR);
        EXPECT_EQ(m_pty.ReadAvailable(100), "");
        EXPECT_TRUE(m_recorder.Pauses().empty());
    }

    PausePieceRecorder m_recorder{m_pty};
};

TEST_F(SendStreamTest, SendButtonsSendThePsAndTheRtTogether)
{
    UseProtocol(kPira);
    FindControl<wxTextCtrl>(m_frame, ID_PS_TEXT)->ChangeValue("RADIO");
    FindControl<wxTextCtrl>(m_frame, ID_RT_TEXT)->ChangeValue("Song");
    FindControl<wxRadioButton>(m_frame, ID_SCROLL_PS)->SetValue(true);

    EXPECT_EQ(m_recorder.Collect([&] { ClickButton(m_frame, ID_SEND_PS); }),
              (Pieces{"LABPER=9\r", "DPS1MOD=1\r", "DPS1=RADIO\r", "RT1=Song\r"}));
    EXPECT_EQ(m_recorder.Collect([&] { ClickButton(m_frame, ID_SEND_RT); }),
              (Pieces{"DPS1=RADIO\r", "RT1=Song\r"}));
}

// The delay choice, the PS mode and the port box are read at each send.
TEST_F(SendStreamTest, ControlsAreReadAtEachSend)
{
    UseProtocol(kPcsElectronics);
    SelectDelay(m_frame, "4");
    Pieces frames = Send("RADIO ONE", "Song", true);
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(kPcsFrameCount));
    EXPECT_EQ(frames[1], PcsFrame({"PS00", "RADIO   "}).Encode());
    EXPECT_EQ(frames[2], PcsFrame({"PS01", "ONE     "}).Encode());
    EXPECT_EQ(frames[1 + kPsPageCount], PcsFrame({"PD00", "4"}).Encode());

    SelectDelay(m_frame, "");
    frames = Send("RADIO ONE", "Song", false);
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(kPcsFrameCount));
    EXPECT_EQ(frames[2], PcsFrame({"PS01", "ADIO ONE"}).Encode());
    EXPECT_EQ(frames[1 + kPsPageCount], PcsFrame({"PD00", " "}).Encode());

    SetPortName(m_frame, m_home + "/no-such-port");
    SendExpectingConfigurationFailure();
}

TEST_F(SendStreamTest, PiraCachesOutliveReconnectsAndTheOtherProtocol)
{
    UseProtocol(kPira);
    Send("RADIO", "Song", true);
    ClickButton(m_frame, ID_CONNECT);
    ASSERT_TRUE(MainFrameTestAccess::Station(*m_frame).IsConnected());
    ClickButton(m_frame, ID_CONNECT);
    ASSERT_FALSE(MainFrameTestAccess::Station(*m_frame).IsConnected());
    UseProtocol(kPcsElectronics);
    EXPECT_EQ(Send("RADIO", "Song", true).size(), static_cast<std::size_t>(kPcsFrameCount));

    UseProtocol(kPira);
    EXPECT_EQ(Send("RADIO", "Song", true), (Pieces{"DPS1=RADIO\r", "RT1=Song\r"}));
}

TEST_F(SendStreamTest, EachProtocolShowsTheConfigurationBox)
{
    for (const int protocol : {kPcsElectronics, kPira})
    {
        SCOPED_TRACE(protocol == kPira ? "Pira" : "Pcs-Electronics");
        UseProtocol(protocol);
        SetPortName(m_frame, m_home + "/no-such-port");
        SendExpectingConfigurationFailure();
    }
}

TEST_F(SendStreamTest, NoProtocolSelectedSendsNothingAndShowsNothing)
{
    SelectProtocol(m_frame, wxNOT_FOUND);

    m_frame->SendRds("RADIO", "Song", true);

    EXPECT_EQ(m_pty.ReadAvailable(200), "");
    EXPECT_TRUE(m_recorder.Pauses().empty());
    EXPECT_EQ(MainFrameTestAccess::Station(*m_frame).GetLink().GetPiraCache().lastDelaySent, -1);
}
}
