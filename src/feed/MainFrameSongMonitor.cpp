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
    SetStatusText(m_station.FinishSongTick(*song, outcome, StationController::Clock::now(),
                                           wxDateTime::Now()),
                  0);
}
