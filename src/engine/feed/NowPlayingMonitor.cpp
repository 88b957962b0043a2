#include "engine/feed/NowPlayingMonitor.h"

#include <cerrno>

#include "engine/feed/FirstLine.h"
#include "engine/feed/SystemFolders.h"
#include "engine/feed/TextDecoding.h"

namespace
{
constexpr long long kNsPerMs = 1000000;

long long FloorMilliseconds(long long nanoseconds)
{
    const long long ms = nanoseconds / kNsPerMs;
    return nanoseconds % kNsPerMs < 0 ? ms - 1 : ms;
}
}

void NowPlayingMonitor::SetPath(const wxString& path)
{
    m_path = path;
    m_pathBytes = path.empty() ? std::string() : std::string(path.fn_str());
    m_placeKnown = false;
}

wxDateTime NowPlayingMonitor::GetLastChange() const
{
    return m_lastChangeNs ? wxDateTime(wxLongLong(FloorMilliseconds(*m_lastChangeNs)))
                          : wxDateTime();
}

void NowPlayingMonitor::SetLastChange(const wxDateTime& when)
{
    m_lastVersion.reset();
    m_lastTitle.reset();
    if (when.IsValid())
        m_lastChangeNs = when.GetValue().GetValue() * kNsPerMs;
    else
        m_lastChangeNs.reset();
}

bool NowPlayingMonitor::IsSystemFile(const FileVersion& version)
{
    if (m_placeKnown && m_placeDevice == version.device && m_placeInode == version.inode)
        return m_placeIsSystem;
    const std::optional<bool> isSystem = ResolvesIntoSystemFolder(m_pathBytes.c_str());
    if (!isSystem)
        return true;  // gone meanwhile: no file this tick
    m_placeKnown = true;
    m_placeDevice = version.device;
    m_placeInode = version.inode;
    m_placeIsSystem = *isSystem;
    return m_placeIsSystem;
}

std::optional<wxString> NowPlayingMonitor::CheckForNewTitle(const wxString& staticText)
{
    if (m_pathBytes.empty())
        return std::nullopt;
    const std::optional<FileVersion> version = GetFileVersion(m_pathBytes.c_str());
    m_unseenError = version ? 0 : errno;
    if (!version)
        return std::nullopt;
    // A time that was set, not seen, is known to the millisecond only.
    const long long modified =
        m_lastVersion ? version->modifiedNs : FloorMilliseconds(version->modifiedNs) * kNsPerMs;
    if (m_lastChangeNs && modified < *m_lastChangeNs)
    {
        m_finishedWriteNoted = false;
        return std::nullopt;
    }
    const bool looksHandedOut = m_lastChangeNs && modified == *m_lastChangeNs &&
                                (!m_lastVersion || m_lastVersion->LooksLike(*version));
    if (looksHandedOut && !m_finishedWriteNoted)
        return std::nullopt;
    if (IsSystemFile(*version))
        return std::nullopt;
    m_finishedWriteNoted = false;

    // Only from the file that was looked at: one put in its place since is the next tick's.
    const std::optional<std::string> bytes =
        ReadFirstLineBytesOf(m_pathBytes.c_str(), version->device, version->inode);
    if (!bytes)
        return std::nullopt;

    // Taken before the read's result is known: whatever it yields, this version is done with.
    m_lastChangeNs = version->modifiedNs;
    m_lastVersion = *version;

    wxString line = DecodeNowPlayingLine(*bytes);
    BlankControlCharacters(line);
    line.Trim(true).Trim(false);
    if (line.empty())
        line = staticText;
    if (looksHandedOut && m_lastTitle && *m_lastTitle == line)
        return std::nullopt;  // the notice was for what already went out
    m_lastTitle = line;
    return line;
}
