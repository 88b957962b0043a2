#pragma once

#include <functional>

#include <wx/wx.h>
#include <wx/dynarray.h>
#include <wx/timer.h>

#include "engine/config/RunConfiguration.h"
#include "engine/feed/SongFileWatch.h"
#include "engine/station/StationController.h"
#include "ui/ControlIds.h"
#include "ui/TaskBarIcon.h"

class wxComboBox;
class HelpBookController;
class ScreenReaderWatch;
struct Settings;

// What the application hands its window: this run's configuration (stored settings, command
// line, host lookup), and the help and the screen-reader watch that the application owns and
// that outlive the window.
struct MainFrameSetup
{
    RunConfiguration run;
    HelpBookController* help = nullptr;
    const ScreenReaderWatch* screenReader = nullptr;
};

// The program's one window. Its members are spread over the folders of the subsystems that own
// them: the layout and event table here, settings and control rules in ui/, connection and
// sending in encoder/, the now-playing poll in feed/, the Language menu in app/.
class MainFrame : public wxFrame
{
public:
    MainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
              const wxSize& size, long style, const MainFrameSetup& setup);

    // The one entry point of every transmission: sends the PS and the RT in the protocol that
    // the protocol choice names, to the port the port box names. A failure is shown to the
    // operator; the outcome also comes back, for the status bar.
    SendOutcome SendRds(const wxString& ps, const wxString& rt, bool split);

    // True when the port named in the port box can be opened exclusively right now.
    bool CanOpenPort();
    void RefreshControlStates();

private:
    void OnTimer(wxTimerEvent& event);
    // One look at the now-playing file, sending a new title: the poll's tick, also run by the
    // watch as soon as the file is written.
    void CheckNowPlaying();
    void WatchNowPlaying();
    void OnNowPlayingWake();
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnConnect(wxCommandEvent& event);
    void OnTestConnection(wxCommandEvent& event);
    void OnSend(wxCommandEvent& event);
    // The buttons' work, run once their event has returned (RunAfterThisEvent).
    void ToggleConnection();
    void SendTypedTexts();
    void RunAfterThisEvent(const std::function<void()>& command);
    void OnSaveSettings(wxCommandEvent& event);
    // Edits the station's identity (PI, PTY, PTYN, TP, TA, MS, DI) in a dialog; it goes out at
    // the next send and is stored with the settings.
    void OnStationIdentity(wxCommandEvent& event);
    void OnMessages(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnHideWindow(wxCommandEvent& event);
    void OnHelpContents(wxCommandEvent& event);
    void OnLanguage(wxCommandEvent& event);
    // The character set of the texts sent: in force at once, and stored in the settings file
    // at once (as the Language menu stores its choice).
    void OnCharset(wxCommandEvent& event);
    void OnUpdateCharset(wxUpdateUIEvent& event);

    void CreateControls();
    void CreateMenus();
    wxMenu* CreateLanguageMenu();
    wxMenu* CreateCharsetMenu();
    void LoadSettings();

    // Moves the settings record into the controls or out of them: one list of which control
    // shows which setting, for loading and saving alike.
    enum class Transfer
    {
        ToControls,
        FromControls
    };
    void TransferSettings(Transfer direction, Settings& settings);

    // Names and descriptions of the controls for assistive technology (ui/AccessibleNames.cpp).
    void DescribeControls();

    // SendRds without the message box: the caller reports the outcome.
    SendOutcome TransmitRds(const wxString& ps, const wxString& rt, bool split);
    // One transmission in each protocol, with the controls' port, delay and PS mode.
    SendOutcome SendPira(const wxString& ps, const wxString& rt, bool split);
    SendOutcome SendPcsElectronics(const wxString& ps, const wxString& rt, bool split);
    // Puts how a send went into the status bar: the text, the whole reason of a failure as its
    // tooltip and in its description for a screen reader. An empty text changes nothing.
    void ShowSendStatus(const SongStatus& status);
    // Hands the port box, the protocol and delay choices and the PS mode to the station.
    void ApplyLinkSettings(bool split);
    // The window follows the station's connection state: the poll timer, the file watch and the
    // control states.
    void FollowConnectionState();

    wxTextCtrl* m_psText;
    wxButton* m_sendPsButton;
    wxTextCtrl* m_rtText;
    wxButton* m_sendRtButton;
    wxTextCtrl* m_staticText;
    wxCheckBox* m_sendCurrent;
    wxRadioButton* m_sendToPs;
    wxRadioButton* m_sendToRt;
    wxRadioButton* m_splitPs;
    wxRadioButton* m_scrollPs;
    wxComboBox* m_comPort;
    wxButton* m_testButton;
    wxMenuBar* m_menuBar;
    wxStatusBar* m_statusBar;
    wxChoice* m_delay;
    wxChoice* m_protocol;
    MainFrameSetup m_setup;
    bool m_runningCommand = false;  // a button's work is running, perhaps under its box
    wxTimer m_timer;              // runs while the station is connected
    StationController m_station;  // connection state, link, now-playing file and song policy
    SongFileWatch m_songWatch;    // while connected: finished writes of that file
    TaskBarIcon m_taskBarIcon;
    wxArrayInt m_languageIds;

    // Tests reach the frame's state through this one door.
    friend struct MainFrameTestAccess;

    wxDECLARE_EVENT_TABLE();
};
