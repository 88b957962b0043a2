#include "ui/MainFrame.h"

#include <wx/combobox.h>

#include "desktop/AppIcon.h"
#include "ui/AccessibleStatusBar.h"

// clang-format off
wxBEGIN_EVENT_TABLE(MainFrame, wxFrame)
    EVT_TIMER(wxID_ANY, MainFrame::OnTimer)
    EVT_BUTTON(ID_TEST_CONNECTION, MainFrame::OnTestConnection)
    EVT_BUTTON(ID_CONNECT, MainFrame::OnConnect)
    EVT_BUTTON(ID_SEND_PS, MainFrame::OnSend)
    EVT_BUTTON(ID_SEND_RT, MainFrame::OnSend)
    EVT_UPDATE_UI(ID_CONNECT, MainFrame::OnUpdateUI)
    EVT_UPDATE_UI(ID_SEND_PS, MainFrame::OnUpdateUI)
    EVT_UPDATE_UI(ID_PS_TEXT, MainFrame::OnUpdateUI)
    EVT_UPDATE_UI(ID_SEND_RT, MainFrame::OnUpdateUI)
    EVT_UPDATE_UI(ID_RT_TEXT, MainFrame::OnUpdateUI)
    EVT_UPDATE_UI(ID_PROTOCOL, MainFrame::OnUpdateUI)
    EVT_UPDATE_UI(ID_SCROLL_PS, MainFrame::OnUpdateUI)
    EVT_UPDATE_UI(ID_SPLIT_PS, MainFrame::OnUpdateUI)
    EVT_UPDATE_UI(ID_STATIC_TEXT, MainFrame::OnUpdateUI)
    EVT_UPDATE_UI(ID_COM_PORT, MainFrame::OnUpdateUI)
    EVT_MENU(wxID_SAVE, MainFrame::OnSaveSettings)
    EVT_MENU(ID_STATION_IDENTITY, MainFrame::OnStationIdentity)
    EVT_MENU(ID_MESSAGES, MainFrame::OnMessages)
    EVT_MENU(ID_CHARSET_RDS, MainFrame::OnCharset)
    EVT_MENU(ID_CHARSET_LATIN1, MainFrame::OnCharset)
    EVT_UPDATE_UI(ID_CHARSET_RDS, MainFrame::OnUpdateCharset)
    EVT_UPDATE_UI(ID_CHARSET_LATIN1, MainFrame::OnUpdateCharset)
    EVT_MENU(wxID_ABOUT, MainFrame::OnAbout)
    EVT_MENU(wxID_EXIT, MainFrame::OnQuit)
    EVT_MENU(ID_HIDE_WINDOW, MainFrame::OnHideWindow)
    EVT_MENU(wxID_HELP, MainFrame::OnHelpContents)
    EVT_MENU_RANGE(ID_LANGUAGE_FIRST, ID_LANGUAGE_LAST, MainFrame::OnLanguage)
wxEND_EVENT_TABLE()
// clang-format on

MainFrame::MainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                     const wxSize& size, long style, const MainFrameSetup& setup)
    : wxFrame(parent, id, title, pos, size, style), m_setup(setup)
{
    SetIcons(LoadApplicationIcons());

    CreateControls();
    CreateMenus();

    m_statusBar = new AccessibleStatusBar(this, wxID_ANY, wxSTB_SIZEGRIP);
    SetStatusBar(m_statusBar);
    DescribeControls();

    // The window opens at the size its contents need: it may grow wider, never narrower, and
    // its height is fixed.
    Fit();
    const wxSize fitted = GetSize();
    SetSizeHints(fitted.GetWidth(), fitted.GetHeight(), -1, fitted.GetHeight());

    m_timer.SetOwner(this, wxID_ANY);
    // A line pushed or fetched on a network source's thread is taken by a tick from the loop.
    m_station.SetNowPlayingWake([this] { CallAfter(&MainFrame::OnNowPlayingWake); });

    LoadSettings();

    // The controls take their states before the window appears: a control that changes state
    // on screen fades to it, and the window redraws for every frame of the fade.
    UpdateWindowUI(wxUPDATE_UI_RECURSE);
}
