#include "ui/MainFrame.h"

void MainFrame::WatchNowPlaying()
{
    // A network source has no file to watch; it wakes the window itself.
    if (!m_station.IsNowPlayingFile())
    {
        m_songWatch.Stop();
        return;
    }
    m_songWatch.Start(m_station.GetNowPlayingPath(), [this] {
        m_station.NoteFinishedWrite();
        if (m_station.IsConnected())
            CheckNowPlaying();
    });
}

void MainFrame::OnNowPlayingWake()
{
    if (m_station.IsConnected())
        CheckNowPlaying();
}
