#include "feed/NowPlayingMonitor.h"

#include "feed/FirstLine.h"
#include "feed/ModificationTime.h"
#include "feed/TextDecoding.h"

void NowPlayingMonitor::SetPath(const wxString& path)
{
    m_path = path;
    m_pathBytes = path.empty() ? std::string() : std::string(path.fn_str());
}

wxDateTime NowPlayingMonitor::GetLastChange() const
{
    return m_lastChange ? wxDateTime(wxLongLong(*m_lastChange)) : wxDateTime();
}

void NowPlayingMonitor::SetLastChange(const wxDateTime& when)
{
    if (when.IsValid())
        m_lastChange = when.GetValue().GetValue();
    else
        m_lastChange.reset();
}

std::optional<wxString> NowPlayingMonitor::CheckForNewTitle(const wxString& staticText)
{
    if (m_pathBytes.empty())
        return std::nullopt;
    const std::optional<long long> modified = GetModificationMilliseconds(m_pathBytes.c_str());
    if (!modified)
        return std::nullopt;
    if (m_lastChange && *modified <= *m_lastChange)
        return std::nullopt;

    // Taken before the read: whatever the read yields, this version of the file is done with.
    m_lastChange = modified;

    wxString line = DecodeNowPlayingLine(ReadFirstLineBytes(m_path));
    line.Trim(true).Trim(false);
    if (line.empty())
        line = staticText;
    return line;
}
