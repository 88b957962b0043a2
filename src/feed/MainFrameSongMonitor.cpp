#include "ui/AccessibleNames.h"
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

    // Busy from here to FinishSongTick: a box shown by the send keeps the event loop going, and
    // its ticks must not start another.
    const std::optional<SongSend> song =
        m_station.StartSongTick(input, StationController::Clock::now());
    if (!song)
        return;

    (song->toPs ? m_psText : m_rtText)->SetValue(song->title);
    const bool split = m_splitPs->GetValue();
    const SendOutcome outcome = song->attended ? SendRds(song->ps, song->rt, split)
                                               : TransmitRds(song->ps, song->rt, split);
    const SongStatus status = m_station.FinishSongTick(*song, outcome,
                                                       StationController::Clock::now(),
                                                       wxDateTime::Now());
    SetStatusText(status.text, 0);
    // The field is as wide as the window: the whole reason is its tooltip, and what a screen
    // reader gives as its description.
    m_statusBar->SetToolTip(status.detail);
    const wxString description =
        wxGetTranslation("The connection state and the time of the last update.");
    SetAccessibleDescription(m_statusBar,
                             status.detail.empty() ? description : description + " " + status.detail);
}
