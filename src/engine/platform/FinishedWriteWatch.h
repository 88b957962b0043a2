#pragma once

#include <string>

// Tells when a writer has finished with one file: the file closed after writing, or another
// file renamed into its place (inotify on its folder). A writer that truncates and then writes
// is seen only once it closes the file, never in between. Nothing here blocks: the owner waits
// for the descriptor to become readable in its own event loop, then asks.
//
// The folder may be deleted or moved away and made again (a playout program reinstalled, a
// share remounted): the watch then waits on the nearest folder above that exists, and takes up
// the new folder when it appears, on the same descriptor.
class FinishedWriteWatch
{
public:
    FinishedWriteWatch() = default;
    ~FinishedWriteWatch() { Stop(); }
    FinishedWriteWatch(const FinishedWriteWatch&) = delete;
    FinishedWriteWatch& operator=(const FinishedWriteWatch&) = delete;

    // Watches the file at this path (in the system's bytes); false when its folder cannot be
    // watched (missing, or a file system without notifications).
    bool Start(const std::string& path);
    void Stop();

    bool IsWatching() const { return m_fd >= 0; }
    // Whether the file's folder itself is watched now; false while it is gone.
    bool IsFolderWatched() const { return m_folderWatch >= 0; }
    // Readable when notifications are waiting; -1 when not watching.
    int GetDescriptor() const { return m_fd; }

    // Reads every waiting notification; true when one of them was a finished write of the file,
    // when the folder came back (the file may have been written before the watch was on it),
    // or when the system dropped notifications: each time the file is worth a look.
    bool TakeFinishedWrite();

private:
    bool WatchFolder();
    bool WatchFolderOrWaitForIt();
    void StopWaiting();

    int m_fd = -1;
    std::string m_folder;
    std::string m_name;  // the file's name within the watched folder
    int m_folderWatch = -1;
    int m_waitWatch = -1;  // on a folder above, while the folder is gone
};
