#pragma once

#include <optional>
#include <string>

#include <wx/datetime.h>
#include <wx/string.h>

// How often the window asks the monitor while connected: a title reaches the air at most this
// long after the playout program wrote it, at the cost of one stat() per tick.
constexpr int kNowPlayingPollMs = 500;

// Watches the playout program's now-playing file. Each tick it tells whether the file has
// changed since the last title it handed out, and if so what the new title is.
class NowPlayingMonitor
{
public:
    void SetPath(const wxString& path);
    const wxString& GetPath() const { return m_path; }

    // Forgets what was seen, so the next tick hands out the file as it is (a new connection).
    void Reset() { m_lastChange.reset(); }

    // The modification time of the last version handed out; invalid before the first.
    wxDateTime GetLastChange() const;
    void SetLastChange(const wxDateTime& when);

    // One tick: the title when the file exists and was modified strictly later than the last
    // version handed out, else nothing. The title is the file's first line, trimmed; an empty
    // one becomes staticText. The version counts as handed out whatever the read yields, so
    // each version is handed out once. A tick that finds no change does one stat() and
    // allocates nothing.
    std::optional<wxString> CheckForNewTitle(const wxString& staticText);

private:
    wxString m_path;
    std::string m_pathBytes;  // the path as the system takes it, converted once
    std::optional<long long> m_lastChange;  // milliseconds since the epoch
};
