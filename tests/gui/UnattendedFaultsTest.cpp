// What the window says and shows when something below it fails, and how it keeps its states
// up to date when commands come from no input event.
#include <fcntl.h>
#include <unistd.h>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filename.h>

#include "support/GuiTestSupport.h"
#include "support/PauseStubs.h"
#include "support/PtyPair.h"

namespace
{
class UnattendedFaultsTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_pty.IsOpen());
        m_frame = CreateMainFrame(false);
        m_port = wxDynamicCast(m_frame->FindWindow(ID_COM_PORT), wxComboBox);
        ASSERT_NE(m_port, nullptr);
        m_port->SetValue(m_pty.SlavePath());
    }

    PtyPair m_pty;
    MainFrame* m_frame = nullptr;
    wxComboBox* m_port = nullptr;
    ScopedPause m_noPause;
};

// The click arrives as a bare command event, as from an accessibility action: no idle pass
// follows before the states are looked at.
TEST_F(UnattendedFaultsTest, ConnectAndDisconnectRefreshTheStatesThemselves)
{
    ProcessEventsAndIdle();
    wxWindow* connect = m_frame->FindWindow(ID_CONNECT);
    ASSERT_NE(connect, nullptr);
    ASSERT_EQ("Connect", connect->GetLabel());
    ASSERT_TRUE(m_port->IsEnabled());

    ClickButton(m_frame, ID_CONNECT);
    EXPECT_EQ("Disconnect", connect->GetLabel());
    EXPECT_FALSE(m_port->IsEnabled());

    ClickButton(m_frame, ID_CONNECT);
    EXPECT_EQ("Connect", connect->GetLabel());
    EXPECT_TRUE(m_port->IsEnabled());
}

// The encoder stops reading: its side of the line is full before the send starts.
TEST_F(UnattendedFaultsTest, StalledSendSaysTheEncoderStoppedTakingData)
{
    const int fd = open(m_pty.SlavePath().c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (int quietRounds = 0; quietRounds < 3;)
    {
        bool wrote = false;
        while (write(fd, "f", 1) > 0)
            wrote = true;
        quietRounds = wrote ? 0 : quietRounds + 1;
        usleep(50 * 1000);
    }
    close(fd);

    ShownMessage shown;
    SendOutcome outcome = SendOutcome::Sent;
    wxTEST_DIALOG(outcome = m_frame->SendRds("RADIO", "Song", true),
                  ExpectMessageBox(shown, wxID_OK));
    EXPECT_EQ(SendOutcome::EncoderStalled, outcome);
    ASSERT_TRUE(shown.shown);
    EXPECT_EQ("The encoder stopped taking data: the send was cut short. Check the cable and the "
              "encoder, then send again.",
              shown.message);
    EXPECT_EQ(wxICON_ERROR, shown.style & wxICON_MASK);
}

// The settings file cannot be replaced (a folder stands where it goes): the language is not
// stored, so the box says so and there is no offer to quit.
TEST_F(UnattendedFaultsTest, LanguageNotStoredShowsTheSaveErrorAndDoesNotAsk)
{
    ASSERT_FALSE(MainFrameTestAccess::LanguageIds(*m_frame).empty());
    ASSERT_TRUE(wxFileName::Mkdir(m_configHome + "/Telvio.conf", 0700, wxPATH_MKDIR_FULL));

    ShownMessage shown;
    wxTEST_DIALOG(ChooseMenu(m_frame, ID_LANGUAGE_FIRST), ExpectMessageBox(shown, wxID_OK));
    ASSERT_TRUE(shown.shown);
    EXPECT_EQ("The settings could not be saved. Check that the configuration folder can be "
              "written to.",
              shown.message);
    EXPECT_FALSE(shown.style & wxYES_NO);
    EXPECT_EQ(wxICON_ERROR, shown.style & wxICON_MASK);
    EXPECT_FALSE(m_frame->IsBeingDeleted());
}
}
