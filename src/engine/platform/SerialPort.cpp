#include "engine/platform/SerialPort.h"

#include "engine/platform/Interruption.h"
#include "engine/platform/PortRead.h"
#include "engine/platform/PortOpeners.h"
#include "engine/platform/SerialLineSpeed.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace
{
const std::size_t s_maxComDigits = 9;

// The n of "COMn" (any case, n >= 1, no leading zero); false for any other text.
bool ParseComNumber(const std::string& portName, unsigned long& number)
{
    if (portName.size() <= 3 || portName.size() > 3 + s_maxComDigits)
        return false;
    const char prefix[] = "com";
    for (std::size_t i = 0; i < 3; ++i)
    {
        if (std::tolower(static_cast<unsigned char>(portName[i])) != prefix[i])
            return false;
    }
    if (portName[3] == '0')
        return false;
    number = 0;
    for (std::size_t i = 3; i < portName.size(); ++i)
    {
        const char c = portName[i];
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + static_cast<unsigned long>(c - '0');
    }
    return true;
}

PortProblemKind ClassifyOpenError(int error)
{
    switch (error)
    {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return PortProblemKind::Missing;
    case EACCES:
    case EPERM:
        return PortProblemKind::PermissionDenied;
    case EISDIR:
        return PortProblemKind::NotATerminal;
    default:
        return PortProblemKind::Other;
    }
}

void ReleaseDevice(int fd, bool exclusive)
{
    // The exclusive flag belongs to the tty, not to this descriptor: while anyone else keeps the
    // device open it would outlive the close and lock out the next opener.
    if (exclusive)
        ioctl(fd, TIOCNXCL);
    close(fd);
}
}

std::string MapPortNameToDevice(const std::string& portName)
{
    if (portName.empty())
        return std::string();
    if (portName[0] == '/')
        return portName;
    unsigned long number = 0;
    if (ParseComNumber(portName, number))
        return "/dev/ttyS" + std::to_string(number - 1);
    return "/dev/" + portName;
}

SerialPort::~SerialPort()
{
    Close();
}

bool SerialPort::Open(const std::string& portName)
{
    Close();
    m_problem = PortProblem();
    const std::string device = MapPortNameToDevice(portName);
    m_problem.device = device;
    m_problem.deviceNode = ResolveDeviceNode(device);
    if (device.empty())
        return Refuse(PortProblemKind::Missing);

    // Non-blocking only for the open itself, so a line without carrier does not hang it.
    const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        const int error = errno;
        struct stat info;
        // A tty another program set exclusive turns away all but root with EBUSY.
        if (error == EBUSY && stat(device.c_str(), &info) == 0 && S_ISCHR(info.st_mode))
            return RefuseAsHeld(FindDeviceOpenerElsewhere(info.st_rdev));
        return Refuse(ClassifyOpenError(error), error);
    }
    struct stat info;
    const bool isDevice = fstat(fd, &info) == 0 && S_ISCHR(info.st_mode);

    // The lock turns away every other opener that locks, root included, on any kind of path.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        const int error = errno;
        close(fd);
        if (error != EWOULDBLOCK)
            return Refuse(PortProblemKind::Other, error);
        pid_t holder = FindFlockHolder(info.st_dev, info.st_ino);
        if (holder == 0 && isDevice)
            holder = FindDeviceOpenerElsewhere(info.st_rdev);
        return RefuseAsHeld(holder);
    }

    // TIOCEXCL turns away openers that do not lock, but not root; root sees the flag instead.
    // A path that is no terminal has no such flag and is left for ConfigureLine to refuse.
    int heldExclusively = 0;
    if (ioctl(fd, TIOCGEXCL, &heldExclusively) == 0 && heldExclusively != 0)
    {
        close(fd);
        return RefuseAsHeld(isDevice ? FindDeviceOpenerElsewhere(info.st_rdev) : 0);
    }
    // A terminal program that neither locks nor sets TIOCEXCL shows only in the process table
    // or through its UUCP lock file.
    if (isDevice)
    {
        pid_t holder = FindDeviceOpenerElsewhere(info.st_rdev);
        if (holder != 0 || !m_lock.Acquire(device, &holder))
        {
            close(fd);
            return RefuseAsHeld(holder);
        }
    }

    bool exclusive = false;
    if (ioctl(fd, TIOCEXCL) == 0)
        exclusive = true;
    else if (errno != ENOTTY)
    {
        const int error = errno;
        m_lock.Release();
        close(fd);
        return Refuse(PortProblemKind::Other, error);
    }

    // The descriptor stays non-blocking: writes wait in poll() with a limit instead, so a line
    // held by flow control cannot freeze the program.
    m_fd = fd;
    m_exclusive = exclusive;
    m_configured = false;
    return true;
}

bool SerialPort::Refuse(PortProblemKind kind, int systemError)
{
    m_problem.kind = kind;
    m_problem.systemError = systemError;
    m_problem.systemErrorText = systemError != 0 ? std::system_category().message(systemError) : "";
    return false;
}

bool SerialPort::RefuseAsHeld(pid_t holder)
{
    m_problem.holderPid = holder;
    m_problem.holderName = holder != 0 ? ReadProgramName(holder) : "";
    return Refuse(PortProblemKind::HeldByAnotherProgram);
}

bool SerialPort::IsTerminal() const
{
    return m_fd >= 0 && isatty(m_fd) == 1;
}

bool SerialPort::ConfigureLine(unsigned baudRate)
{
    m_configured = false;
    if (m_fd < 0)
        return false;
    if (isatty(m_fd) != 1)
        return Refuse(PortProblemKind::NotATerminal, errno);
    if (baudRate == 0)
        return Refuse(PortProblemKind::LineSettingsRefused, EINVAL);

    termios line;
    if (tcgetattr(m_fd, &line) != 0)
        return Refuse(PortProblemKind::LineSettingsRefused, errno);

    line.c_cflag = (line.c_cflag & ~(CSIZE | PARENB | CSTOPB)) | CS8;
    line.c_oflag &= ~OPOST;
    // Raw input as well: with echo on, whatever the encoder sends back would be written to it.
    line.c_iflag &= ~(INPCK | ISTRIP | IGNBRK | BRKINT | PARMRK | INLCR | IGNCR | ICRNL);
    line.c_lflag &= ~(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
    if (tcsetattr(m_fd, TCSANOW, &line) != 0)
        return Refuse(PortProblemKind::LineSettingsRefused, errno);

    // tcsetattr succeeds when any part of the change took; make sure the framing did.
    termios applied;
    if (tcgetattr(m_fd, &applied) != 0)
        return Refuse(PortProblemKind::LineSettingsRefused, errno);
    if ((applied.c_cflag & (CSIZE | PARENB | CSTOPB)) != CS8 || (applied.c_oflag & OPOST) != 0)
        return Refuse(PortProblemKind::LineSettingsRefused);

    if (!SetLineSpeed(m_fd, baudRate))
        return Refuse(PortProblemKind::LineSettingsRefused, errno);

    // A stray XOFF from the encoder stops the tty's output, and the stop outlives every close:
    // each later send would stall until an XON came. TCOON alone undoes only a TCOOFF, so the
    // pair is what restarts output stopped either way.
    tcflow(m_fd, TCOOFF);
    tcflow(m_fd, TCOON);
    m_configured = true;
    return true;
}

namespace
{
using Clock = std::chrono::steady_clock;

// Bytes written but not yet sent by the line; -1 when the driver cannot tell.
int PendingOutput(int fd)
{
    int pending = 0;
    return ioctl(fd, TIOCOUTQ, &pending) == 0 ? pending : -1;
}
}

PortWriteStatus SerialPort::Write(const void* data, std::size_t size)
{
    if (m_fd < 0 || !m_configured)
        return PortWriteStatus::Done;
    const char* next = static_cast<const char*>(data);
    Clock::time_point deadline = StallDeadline();
    while (size > 0)
    {
        const ssize_t written = write(m_fd, next, size);
        if (written > 0)
        {
            next += written;
            size -= static_cast<std::size_t>(written);
            deadline = StallDeadline();
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return PortWriteStatus::Failed;

        pollfd waiting{m_fd, POLLOUT, 0};
        const int left = MillisecondsLeft(deadline);
        if (left == 0)
            return PortWriteStatus::Stalled;
        const int ready = poll(&waiting, 1, left);
        if (ready < 0 && errno != EINTR)
            return PortWriteStatus::Failed;
        if (IsInterruptionRequested())
            return PortWriteStatus::Stalled;
        if (ready > 0 && (waiting.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 &&
            (waiting.revents & POLLOUT) == 0)
            return PortWriteStatus::Failed;
    }
    return PortWriteStatus::Done;
}

PortWriteStatus SerialPort::DrainOutput()
{
    // tcdrain() would wait for good on a line that flow control holds; watch the queue instead.
    Clock::time_point deadline = StallDeadline();
    int last = PendingOutput(m_fd);
    while (last > 0)
    {
        if (MillisecondsLeft(deadline) == 0 || IsInterruptionRequested())
            return PortWriteStatus::Stalled;
        poll(nullptr, 0, 5);
        const int pending = PendingOutput(m_fd);
        if (pending < 0)
            return PortWriteStatus::Failed;
        if (pending < last)
            deadline = StallDeadline();
        last = pending;
    }
    if (last < 0)
    {
        // No queue to watch: the kernel's own drain, which such drivers do not hold up.
        while (tcdrain(m_fd) != 0)
        {
            if (errno != EINTR)
                return PortWriteStatus::Failed;
        }
    }
    return PortWriteStatus::Done;
}

PortWriteStatus SerialPort::Close()
{
    if (m_fd < 0)
        return PortWriteStatus::Done;
    PortWriteStatus status = PortWriteStatus::Done;
    if (isatty(m_fd))
    {
        status = DrainOutput();
        // Whatever could not leave is dropped, so that closing does not wait for it.
        if (status != PortWriteStatus::Done)
            tcflush(m_fd, TCOFLUSH);
    }
    ReleaseDevice(m_fd, m_exclusive);
    m_lock.Release();
    m_fd = -1;
    m_exclusive = false;
    m_configured = false;
    return status;
}

long SerialPort::Read(void* data, std::size_t size, int timeoutMs)
{
    return ReadWithin(m_fd, data, size, timeoutMs);
}
