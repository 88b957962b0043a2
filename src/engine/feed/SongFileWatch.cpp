#include "engine/feed/SongFileWatch.h"

bool SongFileWatch::Start(const wxString& path, Callback onFinishedWrite)
{
    Stop();
    if (path.empty() || !m_watch.Start(std::string(path.fn_str())))
        return false;
    m_source = wxEventLoopBase::AddSourceForFD(m_watch.GetDescriptor(), this,
                                               wxEVENT_SOURCE_INPUT);
    if (!m_source)
    {
        m_watch.Stop();
        return false;
    }
    m_onFinishedWrite = std::move(onFinishedWrite);
    return true;
}

void SongFileWatch::Stop()
{
    delete m_source;
    m_source = nullptr;
    m_watch.Stop();
    m_onFinishedWrite = nullptr;
}

void SongFileWatch::OnReadWaiting()
{
    // The notifications are read in full even when nobody is to be called, or the descriptor
    // would stay readable and the loop would come back at once.
    if (m_watch.TakeFinishedWrite() && m_onFinishedWrite)
        m_onFinishedWrite();
}
