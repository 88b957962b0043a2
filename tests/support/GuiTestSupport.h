#pragma once

#include <functional>

#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/wx.h>

#include "support/BuildDir.h"
#include "support/TempFolder.h"
#include "ui/MainFrame.h"

// The frame's private state, for tests only.
struct MainFrameTestAccess
{
    static wxTimer& Timer(MainFrame& frame) { return frame.m_timer; }
    // Leaves the poll alone, as on a folder that cannot be watched.
    static void StopWatch(MainFrame& frame) { frame.m_songWatch.Stop(); }
    // What the window handed to its station: state, settings, link and monitor, read only.
    static const StationController& Station(const MainFrame& frame) { return frame.m_station; }
    static const wxArrayInt& LanguageIds(const MainFrame& frame) { return frame.m_languageIds; }
    static TaskBarIcon& TrayIcon(MainFrame& frame) { return frame.m_taskBarIcon; }
    // The delay choice has no identifier of its own to find it by.
    static wxChoice* Delay(MainFrame& frame) { return frame.m_delay; }

    // One tick of the poll timer, delivered now.
    static void Tick(MainFrame& frame)
    {
        wxTimerEvent event(frame.m_timer);
        frame.OnTimer(event);
    }
};

// What a message box showed.
struct ShownMessage
{
    bool shown = false;
    wxString message;
    wxString extendedMessage;  // the generic box's second, smaller text
    wxString caption;
    long style = 0;
};

// Answers one message box, native or generic, and records what it showed; use inside
// wxTEST_DIALOG.
class ExpectMessageBox : public wxExpectModalBase<wxMessageDialogBase, ExpectMessageBox>
{
public:
    explicit ExpectMessageBox(ShownMessage& shown, int answer = wxID_OK)
        : m_shown(&shown), m_answer(answer)
    {
    }

protected:
    int OnInvoked(wxMessageDialogBase* dialog) const override
    {
        m_shown->shown = true;
        m_shown->message = dialog->GetMessage();
        m_shown->extendedMessage = dialog->GetExtendedMessage();
        m_shown->caption = dialog->GetTitle();
        m_shown->style = dialog->GetMessageDialogStyle();
        return m_answer;
    }

    wxString GetDefaultDescription() const override { return "a message box"; }

private:
    ShownMessage* m_shown;
    int m_answer;
};

// Lets the event loop run until the condition holds or the time is up; true if it held.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000);


// Runs the pending events and one idle pass, so update-UI rules have been applied.
void ProcessEventsAndIdle();

// Sends a button click to the window with this identifier, as a click would.
void ClickButton(wxWindow* top, int id);

// Sends a menu command to the frame, as choosing the item would.
void ChooseMenu(wxFrame* frame, int id);

// Chooses the item the way a click does: GTK moves a radio item's mark, then the toolkit sends
// the command to the frame.
void ActivateMenuItem(wxMenuItem* item);

// Each test runs with its own empty XDG configuration folders, a fresh settings object and no
// windows left over from the test before.
class GuiTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The main frame as the program creates it at start-up (not shown unless asked).
    MainFrame* CreateMainFrame(bool show = true);

    // Installs the host's configuration file naming this working directory.
    void InstallHost(const wxString& workingDir);

    TempFolder m_homeFolder;
    wxString m_home;       // temporary HOME of this test
    wxString m_configHome; // its XDG_CONFIG_HOME
};
