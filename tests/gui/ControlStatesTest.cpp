// The real window's update-UI pass follows the control rules (their table of states is a unit
// test): two states that between them move every input of the rules, what the "Connect" button
// reads, and the port box's tooltip. The connection is made for real, on a pseudo-terminal.
#include <ostream>

#include <wx/combobox.h>

#include "support/GuiTestSupport.h"
#include "support/PtyPair.h"

namespace
{
struct StateCase
{
    const char* name;
    bool connected;
    bool songMode;
    bool songToPs;
    bool psText;
    bool rtText;
    bool sendPs;
    bool sendRt;
    bool staticText;
    bool protocolAndPort;
    const char* connectLabel;
};

void PrintTo(const StateCase& state, std::ostream* out)
{
    *out << state.name;
}

// clang-format off
const StateCase s_states[] = {
    //  name                    conn.  song   toPs   PS box RT box PSSend RTSend static proto  label
    {"DisconnectedSongToPs",    false, true,  true,  false, true,  false, false, true,  true,  "Connect"},
    {"ConnectedSongOff",        true,  false, false, true,  true,  true,  true,  false, false, "Disconnect"},
};
// clang-format on

class WindowStateTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_pty.IsOpen());
        m_frame = CreateMainFrame();
    }

    template <typename T>
    T* Find(int id)
    {
        T* window = wxDynamicCast(m_frame->FindWindow(id), T);
        EXPECT_NE(window, nullptr) << "no control " << id;
        return window;
    }

    bool IsEnabled(int id) { return m_frame->FindWindow(id)->IsEnabled(); }

    // The operator's way into the state: tick the box, pick the field, connect.
    void EnterState(const StateCase& state)
    {
        Find<wxCheckBox>(ID_SEND_CURRENT)->SetValue(state.songMode);
        Find<wxRadioButton>(state.songToPs ? ID_SEND_TO_PS : ID_SEND_TO_RT)->SetValue(true);
        if (state.connected)
        {
            Find<wxComboBox>(ID_COM_PORT)->SetValue(m_pty.SlavePath());
            ClickButton(m_frame, ID_CONNECT);
            ASSERT_TRUE(MainFrameTestAccess::Station(*m_frame).IsConnected());
        }
        ProcessEventsAndIdle();
    }

    PtyPair m_pty;
    MainFrame* m_frame = nullptr;
};

class WindowInState : public WindowStateTest, public testing::WithParamInterface<StateCase>
{
};

TEST_P(WindowInState, ControlsFollowTheStateTable)
{
    const StateCase& state = GetParam();
    EnterState(state);

    EXPECT_EQ(state.psText, IsEnabled(ID_PS_TEXT));
    EXPECT_EQ(state.rtText, IsEnabled(ID_RT_TEXT));
    EXPECT_EQ(state.sendPs, IsEnabled(ID_SEND_PS));
    EXPECT_EQ(state.sendRt, IsEnabled(ID_SEND_RT));
    EXPECT_EQ(state.staticText, IsEnabled(ID_STATIC_TEXT));
    EXPECT_EQ(state.protocolAndPort, IsEnabled(ID_PROTOCOL));
    EXPECT_EQ(state.protocolAndPort, IsEnabled(ID_COM_PORT));
    wxWindow* connect = m_frame->FindWindow(ID_CONNECT);
    EXPECT_EQ(state.connectLabel, connect->GetLabel());
    // Nothing lays the window out again when the label changes: both must fit from the start.
    EXPECT_GE(connect->GetSize().x, connect->GetBestSize().x);
}

// Nothing rules these, so no state may close them; the operator must always be able to change
// the song field, the song mode, the delay and to test the port, and to leave a connection.
TEST_P(WindowInState, UnruledControlsStayEnabled)
{
    EnterState(GetParam());

    for (int id : {ID_SEND_TO_PS, ID_SEND_TO_RT, ID_SEND_CURRENT, ID_TEST_CONNECTION, ID_SPLIT_PS,
                   ID_SCROLL_PS, ID_CONNECT})
    {
        SCOPED_TRACE(id);
        EXPECT_TRUE(IsEnabled(id));
    }
    wxChoice* delay = nullptr;
    for (wxWindow* child : m_frame->FindWindow(ID_PS_TEXT)->GetParent()->GetChildren())
        if (wxChoice* choice = wxDynamicCast(child, wxChoice))
            if (choice->GetId() != ID_PROTOCOL)
                delay = choice;
    ASSERT_NE(delay, nullptr);
    EXPECT_TRUE(delay->IsEnabled());
}

INSTANTIATE_TEST_SUITE_P(States, WindowInState, testing::ValuesIn(s_states),
                         [](const testing::TestParamInfo<StateCase>& info) {
                             return std::string(info.param.name);
                         });

using WindowStateChanges = WindowStateTest;

// The window follows changes as they happen, at the next idle pass, both ways.
TEST_F(WindowStateChanges, DisconnectAndSongFieldSwitchTakeEffect)
{
    Find<wxComboBox>(ID_COM_PORT)->SetValue(m_pty.SlavePath());
    Find<wxCheckBox>(ID_SEND_CURRENT)->SetValue(true);
    Find<wxRadioButton>(ID_SEND_TO_PS)->SetValue(true);
    ClickButton(m_frame, ID_CONNECT);
    ProcessEventsAndIdle();
    ASSERT_FALSE(IsEnabled(ID_SEND_PS));
    ASSERT_FALSE(IsEnabled(ID_COM_PORT));

    Find<wxRadioButton>(ID_SEND_TO_RT)->SetValue(true);
    ProcessEventsAndIdle();
    EXPECT_TRUE(IsEnabled(ID_PS_TEXT));
    EXPECT_TRUE(IsEnabled(ID_SEND_PS));
    EXPECT_FALSE(IsEnabled(ID_RT_TEXT));
    EXPECT_FALSE(IsEnabled(ID_SEND_RT));

    ClickButton(m_frame, ID_CONNECT);
    ProcessEventsAndIdle();
    EXPECT_EQ("Connect", m_frame->FindWindow(ID_CONNECT)->GetLabel());
    EXPECT_TRUE(IsEnabled(ID_COM_PORT));
    EXPECT_TRUE(IsEnabled(ID_PROTOCOL));
    EXPECT_FALSE(IsEnabled(ID_SEND_PS));

    Find<wxCheckBox>(ID_SEND_CURRENT)->SetValue(false);
    ProcessEventsAndIdle();
    EXPECT_TRUE(IsEnabled(ID_RT_TEXT));
    EXPECT_FALSE(IsEnabled(ID_STATIC_TEXT));
}

// A failed "Connect" must leave the label and the rules of the disconnected window.
TEST_F(WindowStateChanges, FailedConnectKeepsTheDisconnectedWindow)
{
    Find<wxComboBox>(ID_COM_PORT)->SetValue(m_home + "/no-such-port");
    ShownMessage shown;
    wxTEST_DIALOG(ClickButton(m_frame, ID_CONNECT), ExpectMessageBox(shown, wxID_OK));
    ProcessEventsAndIdle();

    EXPECT_TRUE(shown.shown);
    EXPECT_EQ("Connect", m_frame->FindWindow(ID_CONNECT)->GetLabel());
    EXPECT_FALSE(IsEnabled(ID_SEND_PS));
    EXPECT_FALSE(IsEnabled(ID_SEND_RT));
    EXPECT_TRUE(IsEnabled(ID_COM_PORT));
}

// The port box is narrower than a /dev/serial/by-id/... name; its tooltip shows all of it.
TEST_F(WindowStateChanges, PortBoxTooltipShowsTheWholeName)
{
    const wxString name = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    wxComboBox* port = Find<wxComboBox>(ID_COM_PORT);
    port->SetValue(name);
    ProcessEventsAndIdle();
    EXPECT_EQ(port->GetToolTipText(), name);
}
}
