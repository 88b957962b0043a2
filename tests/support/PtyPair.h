#pragma once

#include <cstddef>
#include <string>

// A tty line's settings as the kernel holds them, read through termios2 so that a rate that
// has no B-constant (14400) shows as the number it is.
struct TtyLineSettings
{
    bool valid = false;
    unsigned iflag = 0;
    unsigned oflag = 0;
    unsigned cflag = 0;
    unsigned lflag = 0;
    unsigned outputSpeed = 0;
    unsigned inputSpeed = 0;
    bool outputSpeedIsNumber = false;  // CBAUD holds BOTHER, so outputSpeed is the rate itself
    bool inputSpeedIsNumber = false;   // the same for the input rate bits
};

// Reads the settings of the line behind fd; either end of a pseudo-terminal gives the slave's.
TtyLineSettings ReadTtyLineSettings(int fd);

// A pseudo-terminal pair standing in for a serial device: code under test opens SlavePath()
// as its port, the test reads what arrives at the master.
//
// The pair keeps its own slave descriptor open for its whole life, so the line never hangs up
// while the port under test is closed and opened again, and whatever was written before a
// close can still be read. The slave starts raw, and the master's side of a pty is raw anyway,
// so nothing is echoed back or translated on the way unless a test sets the slave otherwise.
class PtyPair
{
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool IsOpen() const { return m_master >= 0 && m_slave >= 0; }
    const std::string& SlavePath() const { return m_slavePath; }
    int SlaveFd() const { return m_slave; }
    // The encoder's side: a test writes to it what the encoder would send back.
    int MasterFd() const { return m_master; }
    // The encoder going away: the slave's next write fails as after an unplug.
    void CloseMaster();
    // Lets go of the pair's own slave, for a test in which no other process of the test may
    // hold the port (a port refuses a device that another process has open).
    void CloseSlave();

    // Everything that arrives until the line stays quiet for timeoutMs.
    std::string ReadAvailable(int timeoutMs);
    // Up to count bytes, less only when timeoutMs passes first; later bytes stay unread.
    std::string ReadExactly(std::size_t count, int timeoutMs);

    TtyLineSettings SlaveLineSettings() const { return ReadTtyLineSettings(m_slave); }
    // Whether some opener has claimed the slave with TIOCEXCL.
    bool IsSlaveExclusive() const;

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_slavePath;
};
