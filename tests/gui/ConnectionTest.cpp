// "Connect", "Disconnect", "Test connection" and the failures of a send, on a real
// pseudo-terminal standing in for the encoder's serial port.
#include <ostream>

#include <wx/combobox.h>
#include <wx/ffile.h>

#include "platform/Pause.h"
#include "platform/SerialPort.h"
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
    EXPECT_EQ(message, shown.message);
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
    bool Connected() const { return MainFrameTestAccess::Connected(*m_frame); }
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
    const wxDateTime sentBefore(1, wxDateTime::Jan, 2024, 10, 0, 0);
    MainFrameTestAccess::Monitor(*m_frame).SetLastChange(sentBefore);

    ClickButton(m_frame, ID_CONNECT);

    EXPECT_TRUE(Connected());
    EXPECT_TRUE(Timer().IsRunning());
    EXPECT_EQ(500, Timer().GetInterval());
    EXPECT_FALSE(Timer().IsOneShot());
    EXPECT_EQ("Connected", Status());
    // A new connection sends the current song again, whatever was sent before.
    EXPECT_FALSE(MainFrameTestAccess::Monitor(*m_frame).GetLastChange().IsValid());
    EXPECT_EQ(m_pty.SlavePath(), m_port->GetValue().utf8_string());

    // Connecting only proves the port: it is neither kept open nor written to.
    SerialPort other;
    EXPECT_TRUE(other.Open(m_pty.SlavePath()));
    other.Close();
    EXPECT_EQ("", m_pty.ReadAvailable(100));

    const wxDateTime sentWhileConnected(2, wxDateTime::Feb, 2024, 11, 30, 0);
    MainFrameTestAccess::Monitor(*m_frame).SetLastChange(sentWhileConnected);

    ClickButton(m_frame, ID_CONNECT);

    EXPECT_FALSE(Connected());
    EXPECT_FALSE(Timer().IsRunning());
    EXPECT_EQ("Disconnected", Status());
    EXPECT_EQ(sentWhileConnected, MainFrameTestAccess::Monitor(*m_frame).GetLastChange());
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

TEST_F(ConnectionTest, ConnectIsRefusedWhileAMonitorTickIsUnderway)
{
    MainFrameTestAccess::Busy(*m_frame) = true;
    ClickButton(m_frame, ID_CONNECT);
    EXPECT_FALSE(Connected());
    EXPECT_FALSE(Timer().IsRunning());
    EXPECT_EQ("before", Status());

    // Refused before the probe: not even a bad port shows its message.
    m_port->SetValue(m_home + "/no-such-port");
    ClickButton(m_frame, ID_CONNECT);
    EXPECT_FALSE(Connected());

    MainFrameTestAccess::Busy(*m_frame) = false;
    ConnectToPty();

    // Disconnecting is never refused.
    MainFrameTestAccess::Busy(*m_frame) = true;
    ClickButton(m_frame, ID_CONNECT);
    EXPECT_FALSE(Connected());
    EXPECT_FALSE(Timer().IsRunning());
    EXPECT_EQ("Disconnected", Status());
}

// ---- ports that cannot be opened ----

enum class BadPort
{
    HeldElsewhere,
    EmptyName,
    MissingPath,
    MissingUnderDev,
    RegularFile,
    Directory
};

struct BadPortCase
{
    const char* name;
    BadPort kind;
};

void PrintTo(const BadPortCase& c, std::ostream* out)
{
    *out << c.name;
}

class ConnectionToBadPort : public ConnectionTest, public testing::WithParamInterface<BadPortCase>
{
protected:
    // Names the bad port in the port box; the regular file gets some content.
    void PreparePort()
    {
        m_file = m_home + "/notes.txt";
        switch (GetParam().kind)
        {
        case BadPort::HeldElsewhere:
            ASSERT_TRUE(m_holder.Open(m_pty.SlavePath()));
            m_port->SetValue(m_pty.SlavePath());
            break;
        case BadPort::EmptyName:
            m_port->SetValue("");
            break;
        case BadPort::MissingPath:
            m_port->SetValue(m_home + "/ttyUSB9");
            break;
        case BadPort::MissingUnderDev:
            m_port->SetValue("ttyTelvioMissing");
            break;
        case BadPort::RegularFile:
            ASSERT_TRUE(wxFFile(m_file, "wb").Write("keep\r\n\x01me", wxConvISO8859_1));
            m_port->SetValue(m_file);
            break;
        case BadPort::Directory:
            m_port->SetValue(m_home);
            break;
        }
        m_portName = m_port->GetValue();
    }

    void ExpectNothingChanged()
    {
        EXPECT_FALSE(Connected());
        EXPECT_FALSE(Timer().IsRunning());
        EXPECT_EQ("before", Status());
        EXPECT_EQ(m_portName, m_port->GetValue());
        if (GetParam().kind == BadPort::RegularFile)
        {
            EXPECT_EQ(wxString("keep\r\n\x01me"), ReadWholeFile(m_file));
        }
        if (GetParam().kind == BadPort::MissingPath)
        {
            EXPECT_FALSE(wxFileExists(m_portName));
        }
    }

    SerialPort m_holder;
    wxString m_file;
    wxString m_portName;
};

TEST_P(ConnectionToBadPort, ConnectShowsThePortMessageAndStaysDisconnected)
{
    PreparePort();
    ExpectBox(Click(ID_CONNECT), s_notOpened, "Telvio", wxICON_EXCLAMATION);
    ExpectNothingChanged();
}

TEST_P(ConnectionToBadPort, TestConnectionShowsThePortMessage)
{
    PreparePort();
    ExpectBox(Click(ID_TEST_CONNECTION), s_notOpened, "Telvio", wxICON_EXCLAMATION);
    ExpectNothingChanged();
}

INSTANTIATE_TEST_SUITE_P(Ports, ConnectionToBadPort,
                         testing::Values(BadPortCase{"HeldByAnotherOpener", BadPort::HeldElsewhere},
                                         BadPortCase{"EmptyName", BadPort::EmptyName},
                                         BadPortCase{"MissingDevicePath", BadPort::MissingPath},
                                         BadPortCase{"MissingDeviceUnderDev", BadPort::MissingUnderDev},
                                         BadPortCase{"RegularFile", BadPort::RegularFile},
                                         BadPortCase{"Directory", BadPort::Directory}),
                         [](const testing::TestParamInfo<BadPortCase>& info) {
                             return std::string(info.param.name);
                         });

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
        ClickButton(m_frame, id);
        const std::string sent = m_pty.ReadAvailable(200);
        EXPECT_NE(std::string::npos, sent.find("DPS1=RADIO\r"));
        EXPECT_NE(std::string::npos, sent.find("RT1=Now playing\r"));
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

        ExpectBox(Click(ID_SEND_PS), s_notConfigured, wxTheApp->GetAppName(), wxICON_ERROR);

        ShownMessage shown;
        wxTEST_DIALOG(m_frame->SendRds("PS", "RT", true), ExpectMessageBox(shown, wxID_OK));
        ExpectBox(shown, s_notConfigured, "Telvio", wxICON_ERROR);

        EXPECT_TRUE(Connected());
        EXPECT_TRUE(Timer().IsRunning());
        EXPECT_EQ("Connected", Status());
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
