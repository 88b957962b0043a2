#pragma once

#include <wx/wx.h>
#include <wx/datetime.h>
#include <wx/dynarray.h>
#include <wx/timer.h>

#include "ui/ControlIds.h"
#include "ui/TaskBarIcon.h"

class wxComboBox;

// The program's one window. Its members are spread over the folders of the subsystems that own
// them: the layout and event table here, settings and control rules in ui/, connection and
// sending in encoder/, the now-playing poll in feed/, the Language menu in app/.
class MainFrame : public wxFrame
{
public:
    MainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
              const wxSize& size, long style);

    // The one entry point of every transmission: sends the PS and the RT in the protocol that
    // the protocol choice names. Failures are reported to the operator, never to the caller.
    void SendRds(const wxString& ps, const wxString& rt, bool split);

    // True when the port named in the port box can be opened exclusively right now.
    bool CanOpenPort();

    // What the last PIRA lines carried, for the whole run: the delay (-1 before the first
    // send) and the split flag as 0 or 1 (-1 before the first send).
    static int s_lastDelaySent;
    static int s_lastSplitSent;

private:
    void OnTimer(wxTimerEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnConnect(wxCommandEvent& event);
    void OnTestConnection(wxCommandEvent& event);
    void OnSend(wxCommandEvent& event);
    void OnSaveSettings(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnHideWindow(wxCommandEvent& event);
    void OnHelpContents(wxCommandEvent& event);
    void OnLanguage(wxCommandEvent& event);

    void CreateControls();
    void CreateMenus();
    wxMenu* CreateLanguageMenu();
    void LoadSettings();

    // Names and descriptions of the controls for assistive technology (ui/AccessibleNames.cpp).
    void DescribeControls();

    void SendPira(const wxString& ps, const wxString& rt, bool split);
    void SendPcsElectronics(const wxString& ps, const wxString& rt, bool split);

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
    wxString m_songFile;
    bool m_busy;
    wxTimer m_timer;
    wxDateTime m_lastUpdate;
    bool m_connected;
    TaskBarIcon m_taskBarIcon;
    wxArrayInt m_languageIds;

    // Tests reach the frame's state through this one door.
    friend struct MainFrameTestAccess;

    wxDECLARE_EVENT_TABLE();
};
