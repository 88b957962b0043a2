#include "ui/MainFrame.h"

void MainFrame::WatchNowPlaying()
{
    m_songWatch.Start(m_monitor.GetPath(), [this] {
        m_monitor.NoteFinishedWrite();
        if (m_timer.IsRunning())
            CheckNowPlaying();
    });
}
