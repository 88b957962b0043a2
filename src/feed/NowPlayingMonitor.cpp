#include "feed/NowPlayingMonitor.h"

#include "feed/FirstLine.h"
#include "feed/ModificationTime.h"
#include "feed/TextDecoding.h"

std::optional<wxString> NowPlayingMonitor::CheckForNewTitle(const wxString& staticText)
{
    std::optional<wxString> title = ReadNewTitle(staticText);
    if (!m_retryUntilSent)
        return title;
    if (title)
        m_pending = title;
    return m_pending;
}

std::optional<wxString> NowPlayingMonitor::ReadNewTitle(const wxString& staticText)
{
    if (m_path.empty())
        return std::nullopt;
    const wxDateTime modified = GetModificationTime(m_path);
    if (!modified.IsValid())
        return std::nullopt;
    if (m_lastChange.IsValid() && !modified.IsLaterThan(m_lastChange))
        return std::nullopt;

    // Taken before the read: whatever the read yields, this version of the file is done with.
    m_lastChange = modified;

    wxString line = DecodeNowPlayingLine(ReadFirstLineBytes(m_path));
    line.Trim(true).Trim(false);
    if (line.empty())
        line = staticText;
    return line;
}
