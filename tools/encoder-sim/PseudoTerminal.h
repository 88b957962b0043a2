#pragma once

#include <string>

// The simulated encoder's end of a serial line: a pty master read in raw mode, and the slave
// path that a sender opens as its port.
//
// The sim holds the master only: a sender refuses a port that any other process has open, the
// slave included. While no sender has the slave open the master reads EIO; the pty itself
// lives on as long as the master does, and the watch tells when a sender opens or closes it.
// Bytes a sender wrote before its close can still be read after it.
class PseudoTerminal
{
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // False with a reason in error when no pty could be had.
    bool Open(std::string& error);

    int MasterFd() const { return m_master; }
    const std::string& SlavePath() const { return m_slavePath; }

    // Readable when someone opened or closed the slave; -1 when that cannot be watched.
    int CloseWatchFd() const { return m_closeWatch; }
    void DrainCloseEvents();

    // A sender that set TIOCEXCL and closed without clearing it would lock out its own next
    // open (unless root): cleared once the last sender has closed the slave.
    void ClearStaleExclusivity();

private:
    int m_master = -1;
    int m_closeWatch = -1;
    std::string m_slavePath;
};
