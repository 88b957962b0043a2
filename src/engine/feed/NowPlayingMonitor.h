#pragma once

#include <optional>
#include <string>

#include <sys/types.h>

#include <wx/datetime.h>
#include <wx/string.h>

#include "engine/feed/ModificationTime.h"

// How often the window asks the monitor while connected: a title reaches the air at most this
// long after the playout program wrote it, at the cost of one stat() per tick.
constexpr int kNowPlayingPollMs = 500;

// Watches the playout program's now-playing file. Each tick it tells whether the file has
// changed since the last title it handed out, and if so what the new title is.
//
// A version of the file is new when its modification time is later than that of the version
// last handed out, or the same with another size, inode or change time (a playout program that
// truncates and then writes often does both within one tick of the file system's clock, and a
// tick between the two must not keep the empty file on air). An earlier time is never taken
// up. A file that resolves into /proc, /sys or /dev counts as no file.
class NowPlayingMonitor
{
public:
    void SetPath(const wxString& path);
    const wxString& GetPath() const { return m_path; }

    // Forgets what was seen, so the next tick hands out the file as it is (a new connection).
    void Reset()
    {
        m_lastChangeNs.reset();
        m_lastVersion.reset();
        m_lastTitle.reset();
        m_finishedWriteNoted = false;
    }

    // The writer has just finished with the file (a notice of the change watch): the next tick
    // reads the file even when it looks the same as the version last handed out, and hands out
    // its title if that differs from the last one.
    void NoteFinishedWrite() { m_finishedWriteNoted = true; }

    // The modification time of the last version handed out, to the millisecond; invalid before
    // the first. A time set here is known to the millisecond only: a version modified within
    // that millisecond is not new.
    wxDateTime GetLastChange() const;
    void SetLastChange(const wxDateTime& when);

    // One tick: the title when the file holds a new version (see above), else nothing. The
    // title is the file's first line with its control characters made spaces, trimmed; an empty
    // one becomes staticText. The version counts as handed out whatever the read yields (a
    // file put in its place between the look and the read is left for the next tick), so each
    // version is handed out once. A tick that finds no change does one stat() and allocates
    // nothing.
    std::optional<wxString> CheckForNewTitle(const wxString& staticText);

    // Why the last tick could not look at the file (an errno value: missing, or in a folder
    // that may not be entered); 0 when it could.
    int GetUnseenError() const { return m_unseenError; }

private:
    bool IsSystemFile(const FileVersion& version);

    wxString m_path;
    std::string m_pathBytes;  // the path as the system takes it, converted once
    std::optional<long long> m_lastChangeNs;  // nanoseconds since the epoch
    std::optional<FileVersion> m_lastVersion;  // unknown when only the time was set
    std::optional<wxString> m_lastTitle;
    bool m_finishedWriteNoted = false;
    int m_unseenError = 0;

    // Where the file the path names resolves to is asked only when that file (device and
    // inode) changes, so an unchanged tick stays one stat().
    bool m_placeKnown = false;
    dev_t m_placeDevice = 0;
    ino_t m_placeInode = 0;
    bool m_placeIsSystem = false;
};
