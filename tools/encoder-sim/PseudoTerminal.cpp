#include "PseudoTerminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::~PseudoTerminal()
{
    for (const int fd : {m_closeWatch, m_master})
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

    // Raw from the start, so nothing is echoed or translated before a sender sets the line.
    struct termios tio{};
    if (tcgetattr(m_master, &tio) == 0)
    {
        cfmakeraw(&tio);
        tcsetattr(m_master, TCSANOW, &tio);
    }
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);

    m_closeWatch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_closeWatch >= 0 && inotify_add_watch(m_closeWatch, path, IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0)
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

void PseudoTerminal::ClearStaleExclusivity()
{
    // No sender holds the slave now, so a brief open of our own is seen by no one; its own
    // open and close events are dropped at once.
    const int fd = open(m_slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
    {
        ioctl(fd, TIOCNXCL);
        close(fd);
    }
    DrainCloseEvents();
}
