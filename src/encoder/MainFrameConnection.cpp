#include <wx/combobox.h>

#include "engine/station/StationTexts.h"
#include "ui/MainFrame.h"

namespace
{
void ShowPortsNotOpened(const std::vector<EncoderPortCheck>& checks)
{
    wxMessageBox(DescribePortsNotOpened(checks), "Telvio", wxICON_EXCLAMATION,
                 wxTheApp->GetTopWindow());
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
    ApplyLinkSettings(m_splitPs->GetValue());
    return m_station.CanOpenPort();
}

void MainFrame::FollowConnectionState()
{
    if (m_station.IsConnected() && !m_timer.IsRunning())
    {
        m_timer.Start(kNowPlayingPollMs, wxTIMER_CONTINUOUS);
        WatchNowPlaying();
    }
    else if (!m_station.IsConnected() && m_timer.IsRunning())
    {
        m_timer.Stop();
        m_songWatch.Stop();
    }
    RefreshControlStates();
}

void MainFrame::OnConnect(wxCommandEvent&)
{
    if (m_station.IsConnected())
    {
        SetStatusText(DescribeDisconnected(), 0);
        m_station.Disconnect();
        FollowConnectionState();
        return;
    }

    ApplyLinkSettings(m_splitPs->GetValue());
    switch (m_station.Connect())
    {
    case StationController::ConnectResult::Busy:
        // A tick of the song monitor is still in progress under a message box.
        return;
    case StationController::ConnectResult::PortNotOpened:
        ShowPortsNotOpened(m_station.GetPortChecks());
        return;
    case StationController::ConnectResult::Connected:
        break;
    }
    SetStatusText(DescribeConnected(), 0);
    FollowConnectionState();
}

void MainFrame::OnTestConnection(wxCommandEvent&)
{
    // Each listed port is reported, whether it would do or not.
    const bool works = CanOpenPort();
    wxMessageBox(DescribeConnectionTest(m_station.GetPortChecks()), "Telvio",
                 works ? wxICON_INFORMATION : wxICON_EXCLAMATION, wxTheApp->GetTopWindow());
}

void MainFrame::OnSend(wxCommandEvent& event)
{
    if (event.GetId() != ID_SEND_PS && event.GetId() != ID_SEND_RT)
        return;

    const bool split = m_splitPs->GetValue();
    const wxString rt = m_rtText->GetValue();
    const wxString ps = m_psText->GetValue();
    // Once the box of a failure is closed, the status bar still says how the send went.
    const SendOutcome outcome = SendRds(ps, rt, split);
    ShowSendStatus(m_station.DescribeSendResult(outcome, wxDateTime::Now()));
}
