// A port list in the window's port box: one click sends to every listed encoder, and the boxes
// of Send, Connect and Test connection name each encoder that would not do. The bytes and the
// retries themselves are the engine's (tests/unit/SeveralEncoders*Test.cpp).
#include <string>

#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "support/GuiControls.h"
#include "support/GuiTestSupport.h"
#include "support/PauseStubs.h"

namespace
{
wxString Missing(const wxString& device)
{
    return device + " does not exist: check the cable or the USB adapter";
}

class SeveralEncodersWindowTest : public FrameOnPtyTest
{
protected:
    void SetUp() override
    {
        FrameOnPtyTest::SetUp();
        ASSERT_TRUE(m_second.IsOpen());
        m_missing = m_home + "/no-such-port";
        SelectProtocol(m_frame, kPira);
        FindControl<wxTextCtrl>(m_frame, ID_PS_TEXT)->ChangeValue("RADIO");
        FindControl<wxTextCtrl>(m_frame, ID_RT_TEXT)->ChangeValue("Song");
        FindControl<wxRadioButton>(m_frame, ID_SCROLL_PS)->SetValue(true);
    }

    ShownMessage Click(int id)
    {
        ShownMessage shown;
        wxTEST_DIALOG(ClickButton(m_frame, id), ExpectMessageBox(shown, wxID_OK));
        return shown;
    }

    bool Connected() const { return MainFrameTestAccess::Station(*m_frame).IsConnected(); }

    PtyPair m_second;
    wxString m_missing;
    ScopedPause m_noPause;  // bytes, not pacing
};

const char s_everything[] = "LABPER=9\rDPS1MOD=1\rDPS1=RADIO\rRT1=Song\r";

TEST_F(SeveralEncodersWindowTest, SendGoesToBothEncodersInTheBox)
{
    SetPortName(m_frame, " " + m_pty.SlavePath() + " ; " + m_second.SlavePath() + ";");
    ClickButton(m_frame, ID_SEND_PS);
    EXPECT_EQ(m_pty.ReadAvailable(100), s_everything);
    EXPECT_EQ(m_second.ReadAvailable(100), s_everything);

    // Each remembers what it was told.
    ClickButton(m_frame, ID_SEND_RT);
    EXPECT_EQ(m_pty.ReadAvailable(100), "DPS1=RADIO\rRT1=Song\r");
    EXPECT_EQ(m_second.ReadAvailable(100), "DPS1=RADIO\rRT1=Song\r");
}

TEST_F(SeveralEncodersWindowTest, MissingEncoderIsNamedInTheBoxAndTheOtherGetsTheSend)
{
    SetPortName(m_frame, m_pty.SlavePath() + ";" + m_missing);
    const ShownMessage shown = Click(ID_SEND_PS);
    EXPECT_TRUE(shown.shown);
    EXPECT_EQ(shown.message, "Could not send to 1 of 2 encoders:\n" + Missing(m_missing));
    EXPECT_EQ(shown.style & wxICON_MASK, wxICON_ERROR);
    EXPECT_EQ(m_pty.ReadAvailable(100), s_everything);
}

TEST_F(SeveralEncodersWindowTest, ConnectNeedsEveryEncoderAndTestConnectionReportsEach)
{
    SetPortName(m_frame, m_pty.SlavePath() + ";" + m_missing + ";" + m_second.SlavePath());
    const wxString heading = "The ports of 1 of 3 encoders couldn't be opened:";

    ShownMessage shown = Click(ID_CONNECT);
    EXPECT_EQ(shown.message, heading + "\n" + Missing(m_missing));
    EXPECT_EQ(shown.style & wxICON_MASK, wxICON_EXCLAMATION);
    EXPECT_FALSE(Connected());

    shown = Click(ID_TEST_CONNECTION);
    EXPECT_EQ(shown.message, heading + "\n" + m_pty.SlavePath() + ": works\n" +
                                 Missing(m_missing) + "\n" + m_second.SlavePath() + ": works");
    EXPECT_EQ(shown.style & wxICON_MASK, wxICON_EXCLAMATION);

    SetPortName(m_frame, m_pty.SlavePath() + ";" + m_second.SlavePath());
    shown = Click(ID_TEST_CONNECTION);
    EXPECT_EQ(shown.message, "The connection works properly\n" + m_pty.SlavePath() +
                                 ": works\n" + m_second.SlavePath() + ": works");
    EXPECT_EQ(shown.style & wxICON_MASK, wxICON_INFORMATION);
    ClickButton(m_frame, ID_CONNECT);
    EXPECT_TRUE(Connected());
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(0), "Connected");
}
}
