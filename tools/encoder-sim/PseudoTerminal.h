#pragma once

#include <string>

// The simulated encoder's end of a serial line: a pty master read in raw mode, and the slave
// path that a sender opens as its port.
//
// The sim holds a slave descriptor of its own for its whole life, so that the master never
// sees EIO while the sender has closed the port between sends. The sender opens the port with
// flock and TIOCEXCL. On a pty the slave outlives the sender's close while the master is open,
// and with it the exclusive flag, which would refuse the sender's next open (unless it is
// root). ReleaseStaleExclusivity clears that flag once no one holds the port's flock.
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

    // Readable when someone closed the slave; -1 when closes cannot be watched (then poll).
    int CloseWatchFd() const { return m_closeWatch; }
    void DrainCloseEvents();

    // Clears an exclusive flag whose owner has closed the port. True while a sender still
    // holds the port, so the caller keeps checking.
    bool ReleaseStaleExclusivity();

private:
    int m_master = -1;
    int m_slave = -1;
    int m_closeWatch = -1;
    std::string m_slavePath;
};
