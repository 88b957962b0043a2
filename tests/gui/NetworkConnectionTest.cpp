// An encoder on the network in the window: a tcp:// name in the port box connects and sends to
// a loopback listener, and a failure shows its reason on the box's second line.
#include <string>

#include <wx/combobox.h>

#include "support/GuiControls.h"
#include "support/GuiTestSupport.h"
#include "support/LoopbackListener.h"
#include "support/PauseStubs.h"

namespace
{
class NetworkConnectionTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_listener.IsOpen());
        m_frame = CreateMainFrame();
        m_port = FindControl<wxComboBox>(m_frame, ID_COM_PORT);
        ASSERT_NE(m_port, nullptr);
        FindControl<wxChoice>(m_frame, ID_PROTOCOL)->SetSelection(1);  // PIRA
        FindControl<wxTextCtrl>(m_frame, ID_PS_TEXT)->ChangeValue("RADIO");
        FindControl<wxTextCtrl>(m_frame, ID_RT_TEXT)->ChangeValue("Now playing");
    }

    bool Connected() const { return MainFrameTestAccess::Station(*m_frame).IsConnected(); }

    ShownMessage Click(int id)
    {
        ShownMessage shown;
        wxTEST_DIALOG(ClickButton(m_frame, id), ExpectMessageBox(shown, wxID_OK));
        return shown;
    }

    LoopbackListener m_listener{LoopbackListener::Protocol::Tcp};
    MainFrame* m_frame = nullptr;
    wxComboBox* m_port = nullptr;
    ScopedPause m_noPause;  // bytes, not pacing
};

TEST_F(NetworkConnectionTest, ConnectsAndSendsToAListener)
{
    m_port->SetValue(m_listener.PortName());
    ClickButton(m_frame, ID_CONNECT);
    ASSERT_TRUE(Connected());
    EXPECT_EQ("Connected", m_frame->GetStatusBar()->GetStatusText(0));
    // Connecting tried a connection and closed it, sending nothing.
    EXPECT_EQ(m_listener.AcceptAndReadAll(2000), std::string());

    ProcessEventsAndIdle();
    ClickButton(m_frame, ID_SEND_RT);
    const std::optional<std::string> sent = m_listener.AcceptAndReadAll(2000);
    ASSERT_TRUE(sent);
    EXPECT_NE(std::string::npos, sent->find("DPS1=RADIO\r")) << *sent;
    EXPECT_NE(std::string::npos, sent->find("RT1=Now playing\r")) << *sent;
    EXPECT_TRUE(Connected());
}

TEST_F(NetworkConnectionTest, NobodyListeningIsNamedInTheBoxes)
{
    const std::string portName =
        "tcp://127.0.0.1:" + std::to_string(FindUnusedLoopbackPort(LoopbackListener::Protocol::Tcp));
    const wxString reason = portName + " refused the connection: no encoder listens on that port";
    m_port->SetValue(portName);

    for (const int id : {ID_CONNECT, ID_TEST_CONNECTION})
    {
        SCOPED_TRACE(id);
        const ShownMessage shown = Click(id);
        EXPECT_TRUE(shown.shown);
        EXPECT_EQ(shown.message, "The specified port couldn't be opened\n" + reason);
        EXPECT_EQ(shown.style & wxICON_MASK, wxICON_EXCLAMATION);
        EXPECT_FALSE(Connected());
    }

    // Connected to a listener that then goes: the send's box says why.
    m_port->SetValue(m_listener.PortName());
    ClickButton(m_frame, ID_CONNECT);
    ASSERT_TRUE(Connected());
    m_port->SetValue(portName);
    ProcessEventsAndIdle();
    const ShownMessage shown = Click(ID_SEND_PS);
    EXPECT_EQ(shown.message, "Could not configure the serial port\n" + reason);
    EXPECT_TRUE(Connected());
}
}
