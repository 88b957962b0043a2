#pragma once

#include <string>

// Tells when a writer has finished with one file: the file closed after writing, or another
// file renamed into its place (inotify on its folder). A writer that truncates and then writes
// is seen only once it closes the file, never in between. Nothing here blocks: the owner waits
// for the descriptor to become readable in its own event loop, then asks.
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
    // Readable when notifications are waiting; -1 when not watching.
    int GetDescriptor() const { return m_fd; }

    // Reads every waiting notification; true when one of them was a finished write of the file.
    bool TakeFinishedWrite();

private:
    int m_fd = -1;
    std::string m_name;  // the file's name within the watched folder
};
