// "Connect", "Disconnect", "Test connection" and the failures of a send, on a real
// pseudo-terminal standing in for the encoder's serial port.
#include <ostream>

#include <wx/combobox.h>
#include <wx/ffile.h>

#include "engine/platform/Pause.h"
#include "engine/platform/SerialPort.h"
#include "support/GuiControls.h"
#include "support/GuiTestSupport.h"
#include "support/PauseStubs.h"
#include "support/PtyPair.h"

namespace
{
const char s_notOpened[] = "The specified port couldn't be opened";
const char s_works[] = "The connection works properly";
const char s_notConfigured[] = "Could not configure the serial port";

void ExpectBox(const ShownMessage& shown, const wxString& message, const wxString& caption,
               long icon)
{
    EXPECT_TRUE(shown.shown);
    // The first line is the box's own; a second line may name the device and why.
    EXPECT_EQ(message, shown.message.BeforeFirst('\n'));
    EXPECT_EQ(caption, shown.caption);
    EXPECT_EQ(icon, shown.style & wxICON_MASK);
    // One OK button and nothing else.
    EXPECT_TRUE(shown.style & wxOK);
    EXPECT_FALSE(shown.style & (wxCANCEL | wxYES_NO));
}

wxString ReadWholeFile(const wxString& path)
{
    wxString content;
    wxFFile(path, "rb").ReadAll(&content, wxConvISO8859_1);
    return content;
}

class ConnectionTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_pty.IsOpen());
        m_frame = CreateMainFrame();
        m_port = FindControl<wxComboBox>(m_frame, ID_COM_PORT);
        ASSERT_NE(m_port, nullptr);
        m_port->SetValue(m_pty.SlavePath());
        m_frame->SetStatusText("before", 0);
    }

    wxString Status() const { return m_frame->GetStatusBar()->GetStatusText(0); }
    bool Connected() const { return MainFrameTestAccess::Station(*m_frame).IsConnected(); }
    wxTimer& Timer() { return MainFrameTestAccess::Timer(*m_frame); }

    ShownMessage Click(int id)
    {
        ShownMessage shown;
        wxTEST_DIALOG(ClickButton(m_frame, id), ExpectMessageBox(shown, wxID_OK));
        return shown;
    }

    void ConnectToPty()
    {
        m_port->SetValue(m_pty.SlavePath());
        ClickButton(m_frame, ID_CONNECT);
        ASSERT_TRUE(Connected());
    }

    PtyPair m_pty;
    MainFrame* m_frame = nullptr;
    wxComboBox* m_port = nullptr;
    ScopedPause m_noPause;  // bytes, not pacing
};

TEST_F(ConnectionTest, ConnectStartsThePollAndDisconnectStopsIt)
{
    ClickButton(m_frame, ID_CONNECT);

    EXPECT_TRUE(Connected());
    EXPECT_TRUE(Timer().IsRunning());
    EXPECT_EQ(500, Timer().GetInterval());
    EXPECT_FALSE(Timer().IsOneShot());
    EXPECT_EQ("Connected", Status());
    EXPECT_EQ(m_pty.SlavePath(), m_port->GetValue().utf8_string());

    // Connecting only proves the port: it is neither kept open nor written to.
    SerialPort other;
    EXPECT_TRUE(other.Open(m_pty.SlavePath()));
    other.Close();
    EXPECT_EQ("", m_pty.ReadAvailable(100));

    ClickButton(m_frame, ID_CONNECT);

    EXPECT_FALSE(Connected());
    EXPECT_FALSE(Timer().IsRunning());
    EXPECT_EQ("Disconnected", Status());
}

TEST_F(ConnectionTest, TestConnectionReportsAWorkingPortAndChangesNothing)
{
    const unsigned speedBefore = m_pty.SlaveLineSettings().outputSpeed;

    ExpectBox(Click(ID_TEST_CONNECTION), s_works, "Telvio", wxICON_INFORMATION);
    EXPECT_FALSE(Connected());
    EXPECT_FALSE(Timer().IsRunning());
    EXPECT_EQ("before", Status());

    // The port is closed between sends, so the test works while connected too.
    ConnectToPty();
    ExpectBox(Click(ID_TEST_CONNECTION), s_works, "Telvio", wxICON_INFORMATION);
    EXPECT_TRUE(Connected());
    EXPECT_TRUE(Timer().IsRunning());
    EXPECT_EQ("Connected", Status());

    // A probe sends nothing and leaves the line's settings alone.
    EXPECT_EQ("", m_pty.ReadAvailable(100));
    EXPECT_EQ(speedBefore, m_pty.SlaveLineSettings().outputSpeed);
}

// ---- ports that cannot be opened ----

// Which ports fail, and why, is the station's and the serial port's to decide (unit tests);
// here, that a failing port reaches the operator as the box, and changes nothing.
class ConnectionToBadPort : public ConnectionTest
{
protected:
    void SetUp() override
    {
        ConnectionTest::SetUp();
        m_portName = m_home + "/ttyUSB9";
        m_port->SetValue(m_portName);
    }

    void ExpectNothingChanged()
    {
        EXPECT_FALSE(Connected());
        EXPECT_FALSE(Timer().IsRunning());
        EXPECT_EQ("before", Status());
        EXPECT_EQ(m_portName, m_port->GetValue());
        EXPECT_FALSE(wxFileExists(m_portName));
    }

    wxString m_portName;
};

TEST_F(ConnectionToBadPort, ConnectShowsThePortMessageAndWhyAndStaysDisconnected)
{
    const ShownMessage shown = Click(ID_CONNECT);
    ExpectBox(shown, s_notOpened, "Telvio", wxICON_EXCLAMATION);
    EXPECT_EQ(shown.message.AfterFirst('\n'),
              m_portName + " does not exist: check the cable or the USB adapter");
    ExpectNothingChanged();
}

TEST_F(ConnectionToBadPort, TestConnectionShowsThePortMessageAndWhy)
{
    const ShownMessage shown = Click(ID_TEST_CONNECTION);
    ExpectBox(shown, s_notOpened, "Telvio", wxICON_EXCLAMATION);
    EXPECT_EQ(shown.message.AfterFirst('\n'),
              m_portName + " does not exist: check the cable or the USB adapter");
    ExpectNothingChanged();
}

// ---- sends while connected ----

TEST_F(ConnectionTest, SendButtonsWhileConnectedSendBothTexts)
{
    FindControl<wxChoice>(m_frame, ID_PROTOCOL)->SetSelection(1);
    FindControl<wxTextCtrl>(m_frame, ID_PS_TEXT)->ChangeValue("RADIO");
    FindControl<wxTextCtrl>(m_frame, ID_RT_TEXT)->ChangeValue("Now playing");
    ConnectToPty();
    ProcessEventsAndIdle();

    for (int id : {ID_SEND_PS, ID_SEND_RT})
    {
        SCOPED_TRACE(id);
        ASSERT_TRUE(m_frame->FindWindow(id)->IsEnabled());
        m_frame->SetStatusText("before", 0);
        const wxString before = wxDateTime::Now().FormatTime();
        ClickButton(m_frame, id);
        const std::string sent = m_pty.ReadAvailable(200);
        EXPECT_NE(std::string::npos, sent.find("DPS1=RADIO\r"));
        EXPECT_NE(std::string::npos, sent.find("RT1=Now playing\r"));
        // The operator's send leaves its time in the status bar, with no reason to give.
        EXPECT_TRUE(Status() == "Sent at " + before ||
                    Status() == "Sent at " + wxDateTime::Now().FormatTime())
            << Status();
        EXPECT_EQ(m_frame->GetStatusBar()->GetToolTipText(), "");
    }
    EXPECT_TRUE(Connected());
}

// The device goes away while connected: every send says so, and the connection stays up so
// that the next song goes out once the device is back.
TEST_F(ConnectionTest, SendToAVanishedDeviceReportsAndKeepsTheConnection)
{
    ConnectToPty();
    m_port->SetValue(m_home + "/ttyUSB9");
    wxChoice* protocol = FindControl<wxChoice>(m_frame, ID_PROTOCOL);

    for (int index : {0, 1})
    {
        SCOPED_TRACE(index);
        protocol->SetSelection(index);

        const wxString before = wxDateTime::Now().FormatTime();
        ExpectBox(Click(ID_SEND_PS), s_notConfigured, wxTheApp->GetAppName(), wxICON_ERROR);
        // Once the box is closed, the status bar still says that the send failed, and why.
        const wxString failed = Status();
        EXPECT_TRUE(failed == "Send failed at " + before ||
                    failed == "Send failed at " + wxDateTime::Now().FormatTime())
            << failed;
        EXPECT_EQ(m_frame->GetStatusBar()->GetToolTipText(),
                  m_port->GetValue() + " does not exist: check the cable or the USB adapter");

        ShownMessage shown;
        wxTEST_DIALOG(m_frame->SendRds("PS", "RT", true), ExpectMessageBox(shown, wxID_OK));
        ExpectBox(shown, s_notConfigured, "Telvio", wxICON_ERROR);

        EXPECT_TRUE(Connected());
        EXPECT_TRUE(Timer().IsRunning());
        EXPECT_FALSE(wxFileExists(m_port->GetValue()));
    }

    // Back on the device, the same connection sends again.
    m_port->SetValue(m_pty.SlavePath());
    m_frame->SendRds("PS", "RT", true);
    EXPECT_NE(std::string::npos, m_pty.ReadAvailable(200).find("RT1=RT\r"));
}

TEST_F(ConnectionTest, FailedSendsLeaveThePortFree)
{
    // Opened, then refused its line settings: the send must still let go of it.
    const wxString file = m_home + "/notes.txt";
    ASSERT_TRUE(wxFFile(file, "wb").Write("unchanged", wxConvISO8859_1));
    m_port->SetValue(file);
    for (int index : {0, 1})
    {
        SCOPED_TRACE(index);
        FindControl<wxChoice>(m_frame, ID_PROTOCOL)->SetSelection(index);
        ShownMessage shown;
        wxTEST_DIALOG(m_frame->SendRds("PS", "RT", false), ExpectMessageBox(shown, wxID_OK));
        ExpectBox(shown, s_notConfigured, "Telvio", wxICON_ERROR);

        SerialPort next;
        EXPECT_TRUE(next.Open(file.utf8_string()));
    }
    EXPECT_EQ("unchanged", ReadWholeFile(file));

    // Refused at the open because someone else held it: once they let go, it works at once.
    m_port->SetValue(m_pty.SlavePath());
    {
        SerialPort holder;
        ASSERT_TRUE(holder.Open(m_pty.SlavePath()));
        ShownMessage shown;
        wxTEST_DIALOG(m_frame->SendRds("PS", "RT", false), ExpectMessageBox(shown, wxID_OK));
        ExpectBox(shown, s_notConfigured, "Telvio", wxICON_ERROR);
    }
    ExpectBox(Click(ID_TEST_CONNECTION), s_works, "Telvio", wxICON_INFORMATION);
}
}
