// The window fed from a network source: a line pushed to its UDP listener reaches the title box
// and the encoder through the window's own loop (the source's thread wakes it), with no file.
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include "support/FreeLoopbackPort.h"
#include "support/GuiTestSupport.h"
#include "support/PauseStubs.h"
#include "support/PtyPair.h"

namespace
{
class NetworkSourceWindowTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        FreeLoopbackPort(SOCK_DGRAM, &m_to);  // for the listener
        m_sender = socket(AF_INET, SOCK_DGRAM, 0);
    }
    void TearDown() override
    {
        close(m_sender);
        GuiTest::TearDown();
    }

    void Push(const std::string& line)
    {
        sendto(m_sender, line.data(), line.size(), 0, reinterpret_cast<const sockaddr*>(&m_to),
               sizeof m_to);
    }

    PtyPair m_pty;
    ScopedPause m_noPause;
    sockaddr_in m_to{};
    int m_sender = -1;
};

TEST_F(NetworkSourceWindowTest, APushedLineGoesToTheTitleBoxAndTheEncoder)
{
    ASSERT_TRUE(m_pty.IsOpen());
    const wxString source = wxString::Format("listen:udp:127.0.0.1:%d", ntohs(m_to.sin_port));
    wxFileName::Mkdir(m_configHome, 0700, wxPATH_MKDIR_FULL);
    wxFFile(m_configHome + "/Telvio.conf", "w").Write("nowplaying=" + source + "\n");

    MainFrame* frame = CreateMainFrame(false);
    ASSERT_EQ(MainFrameTestAccess::Station(*frame).GetNowPlayingPath(), source);
    wxDynamicCast(frame->FindWindow(ID_COM_PORT), wxComboBox)->SetValue(m_pty.SlavePath());
    wxDynamicCast(frame->FindWindow(ID_PROTOCOL), wxChoice)->SetSelection(1);
    wxDynamicCast(frame->FindWindow(ID_SEND_CURRENT), wxCheckBox)->SetValue(true);
    wxDynamicCast(frame->FindWindow(ID_SEND_TO_PS), wxRadioButton)->SetValue(true);
    ClickButton(frame, ID_CONNECT);
    ASSERT_TRUE(MainFrameTestAccess::Station(*frame).IsConnected());
    // The poll timer is not what takes the line: only the source's wake does.
    MainFrameTestAccess::Timer(*frame).Stop();

    wxTextCtrl* ps = wxDynamicCast(frame->FindWindow(ID_PS_TEXT), wxTextCtrl);
    std::string sent;
    // Pushed again until it arrives: the listener binds on its own thread.
    EXPECT_TRUE(WaitFor([&] {
        Push("Pushed\n");
        sent += m_pty.ReadAvailable(0);
        return ps->GetValue() == "Pushed";
    }));
    EXPECT_TRUE(WaitFor([&] {
        sent += m_pty.ReadAvailable(0);
        return sent.find("Pushed") != std::string::npos;
    })) << sent;
}
}
