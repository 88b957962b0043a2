#include "ui/MainFrame.h"

void MainFrame::WatchNowPlaying()
{
    m_songWatch.Start(m_station.GetNowPlayingPath(), [this] {
        m_station.NoteFinishedWrite();
        if (m_station.IsConnected())
            CheckNowPlaying();
    });
}
