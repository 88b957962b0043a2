#include "engine/platform/SystemLog.h"
#include "ui/MainFrame.h"

void MainFrame::OnTimer(wxTimerEvent&)
{
    CheckNowPlaying();
}

void MainFrame::CheckNowPlaying()
{
    SongTickInput input;
    input.sendCurrent = m_sendCurrent->GetValue();
    input.toPs = m_sendToPs->GetValue();
    input.ps = m_psText->GetValue();
    input.rt = m_rtText->GetValue();
    input.staticText = m_staticText->GetValue();
    ApplyLinkSettings(m_splitPs->GetValue());

    // The title and a failure's box are shown while the station is busy: the box keeps the
    // event loop going, and the ticks it delivers are turned away.
    SongTickHooks hooks;
    const auto showTitle = [this](const SongSend& song) {
        // A scheduled message is not the operator's text: the boxes keep the title, and the
        // status bar's tooltip names the message.
        if (song.messageNumber != 0)
            return;
        (song.toPs ? m_psText : m_rtText)->SetValue(song.title);
    };
    hooks.showTitle = showTitle;
    hooks.showBox = [](const wxString& box) {
        wxMessageBox(box, wxTheApp->GetAppName(), wxOK | wxICON_ERROR, wxTheApp->GetTopWindow());
    };
    const SongTickResult result = m_station.Tick(input, hooks);
    for (const wxString& warning : result.warnings)
    {
        LogSystemError(warning);
        // Until the next send, the status bar's tooltip and description say it too.
        ShowSendStatus({GetStatusBar()->GetStatusText(0), warning});
    }
    if (!result.send)
        return;
    showTitle(*result.send);
    // Only failures go to the window's system log.
    if (!result.logLine.empty() && result.logPriority == StationLogPriority::Error)
        LogSystemError(result.logLine);
    ShowSendStatus(result.status);
}
