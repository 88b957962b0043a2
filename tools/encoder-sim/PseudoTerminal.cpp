#include "PseudoTerminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::~PseudoTerminal()
{
    for (const int fd : {m_closeWatch, m_slave, m_master})
        if (fd >= 0)
            close(fd);
}

bool PseudoTerminal::Open(std::string& error)
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char path[128];
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0 ||
        ptsname_r(m_master, path, sizeof path) != 0)
    {
        error = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
        return false;
    }
    m_slavePath = path;

    // Opened before any sender can set TIOCEXCL, which only refuses later opens.
    m_slave = open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0)
    {
        error = "cannot open " + m_slavePath + ": " + std::strerror(errno);
        return false;
    }

    // Raw from the start, so nothing is echoed or translated before a sender sets the line.
    struct termios tio{};
    if (tcgetattr(m_master, &tio) == 0)
    {
        cfmakeraw(&tio);
        tcsetattr(m_master, TCSANOW, &tio);
    }
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);

    m_closeWatch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_closeWatch >= 0 && inotify_add_watch(m_closeWatch, path, IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0)
    {
        close(m_closeWatch);
        m_closeWatch = -1;
    }
    return true;
}

void PseudoTerminal::DrainCloseEvents()
{
    char events[1024];
    while (m_closeWatch >= 0 && read(m_closeWatch, events, sizeof events) > 0)
    {
    }
}

bool PseudoTerminal::ReleaseStaleExclusivity()
{
    int exclusive = 0;
    if (ioctl(m_slave, TIOCGEXCL, &exclusive) != 0 || !exclusive)
        return false;
    // The sender takes its flock before TIOCEXCL and holds it until its close, so with the flag
    // set, a free flock means the sender has gone. Checked again later when the lock is still
    // held: a close is reported to the watch before the kernel drops the closer's flock.
    if (flock(m_slave, LOCK_EX | LOCK_NB) != 0)
        return true;
    ioctl(m_slave, TIOCNXCL);
    flock(m_slave, LOCK_UN);
    return false;
}
