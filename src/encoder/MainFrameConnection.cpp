#include <wx/combobox.h>

#include "ui/MainFrame.h"

namespace
{
void ShowPortNotOpened()
{
    wxMessageBox(wxGetTranslation("The specified port couldn't be opened"), "Telvio",
                 wxICON_EXCLAMATION, wxTheApp->GetTopWindow());
}
}

// A click from assistive technology or automation is no input event, so no idle event follows
// to bring the buttons and boxes up to date: they are refreshed here instead.
void MainFrame::RefreshControlStates()
{
    UpdateWindowUI(wxUPDATE_UI_RECURSE);
}

bool MainFrame::CanOpenPort()
{
    m_link.SetPortName(m_comPort->GetValue());
    return m_link.CanOpenPort();
}

void MainFrame::OnConnect(wxCommandEvent&)
{
    if (m_timer.IsRunning())
    {
        SetStatusText(wxGetTranslation("Disconnected"), 0);
        m_timer.Stop();
        m_songWatch.Stop();
        m_connected = false;
        RefreshControlStates();
        return;
    }

    // A tick of the song monitor is still in progress under a message box.
    if (m_busy)
        return;

    if (!CanOpenPort())
    {
        ShowPortNotOpened();
        return;
    }

    m_connected = true;
    m_monitor.Reset();
    m_timer.Start(kNowPlayingPollMs, wxTIMER_CONTINUOUS);
    WatchNowPlaying();
    SetStatusText(wxGetTranslation("Connected"), 0);
    RefreshControlStates();
}

void MainFrame::OnTestConnection(wxCommandEvent&)
{
    if (!CanOpenPort())
    {
        ShowPortNotOpened();
        return;
    }
    wxMessageBox(wxGetTranslation("The connection works properly"), "Telvio", wxICON_INFORMATION,
                 wxTheApp->GetTopWindow());
}

void MainFrame::OnSend(wxCommandEvent& event)
{
    if (event.GetId() != ID_SEND_PS && event.GetId() != ID_SEND_RT)
        return;

    const bool split = m_splitPs->GetValue();
    const wxString rt = m_rtText->GetValue();
    const wxString ps = m_psText->GetValue();
    SendRds(ps, rt, split);
}
