#include "engine/platform/SerialPort.h"

#include "engine/platform/BoundedIo.h"
#include "engine/platform/EncoderAddress.h"
#include "engine/platform/PortRead.h"
#include "engine/platform/PortOpeners.h"
#include "engine/platform/SerialLineSpeed.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <fcntl.h>
#include <linux/serial.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

// A name typed as HOST:PORT, without the scheme, is a network encoder more likely than a
// device under /dev: the name it probably meant, or empty.
std::string SuggestNetworkName(const std::string& portName)
{
    if (portName.empty() || portName.find('/') != std::string::npos ||
        portName.find(':') == std::string::npos)
        return std::string();
    const std::string guess = "tcp://" + portName;
    const EncoderAddress address = ParseEncoderAddress(guess);
    return address.IsNetwork() && !address.malformed ? guess : std::string();
}

// The slave of a pseudo-terminal (UNIX 98 or the old BSD kind). Whoever holds its other end
// keeps the tty alive after its last slave descriptor closes, so an exclusive flag set on it
// would outlive a sender that was killed.
bool IsPseudoTerminalSlave(dev_t rdev)
{
    const unsigned number = major(rdev);
    return (number >= 136 && number <= 143) || number == 3;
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
            return RefuseAsHeld(FindDeviceOpenerElsewhere(info));
        const PortProblemKind kind = ClassifyOpenError(error);
        if (kind == PortProblemKind::Missing)
            m_problem.suggestedName = SuggestNetworkName(portName);
        return Refuse(kind, error);
    }
    struct stat info;
    // No line, so nothing to share: a plain file or /dev/null is left for ConfigureLine to
    // refuse, before any in-use check could blame whoever else has it open.
    if (isatty(fd) != 1 || fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode))
    {
        m_fd = fd;
        m_configured = false;
        return true;
    }
    return TakeDevice(fd, device, info);
}

// The in-use checks, cheapest first: the lock, the exclusive flag and the lock file answer at
// once; only a device none of them claims is looked for in other processes' descriptors.
bool SerialPort::TakeDevice(int fd, const std::string& device, const struct stat& info)
{
    // The lock turns away every other opener that locks, root included.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        const int error = errno;
        close(fd);
        if (error != EWOULDBLOCK)
            return Refuse(PortProblemKind::Other, error);
        pid_t holder = FindFlockHolder(info.st_dev, info.st_ino);
        if (holder == 0)
            holder = FindDeviceOpenerElsewhere(info);
        return RefuseAsHeld(holder);
    }

    // TIOCEXCL turns away openers that do not lock, but not root; root sees the flag instead.
    // A flag that no descriptor but ours stands behind was left by a program that was killed
    // while the tty stayed alive: it is cleared rather than refusing the port for good.
    int heldExclusively = 0;
    if (ioctl(fd, TIOCGEXCL, &heldExclusively) == 0 && heldExclusively != 0)
    {
        const pid_t holder = FindDeviceOpenerExcept(info, fd);
        if (holder != 0)
        {
            close(fd);
            return RefuseAsHeld(holder != getpid() ? holder : 0);
        }
        ioctl(fd, TIOCNXCL);
    }

    pid_t holder = 0;
    if (!m_lock.Acquire(device, &holder))
    {
        close(fd);
        return RefuseAsHeld(holder);
    }
    // A terminal program that neither locks nor sets TIOCEXCL shows only in the process table.
    holder = FindDeviceOpenerElsewhere(info);
    if (holder != 0)
    {
        m_lock.Release();
        close(fd);
        return RefuseAsHeld(holder);
    }

    // The flock and the lock file hold the device against every cooperating opener; the flag
    // adds the others, where it cannot outlive this process.
    bool exclusive = false;
    if (!IsPseudoTerminalSlave(info.st_rdev))
    {
        if (ioctl(fd, TIOCEXCL) == 0)
            exclusive = true;
        else if (errno != ENOTTY)
        {
            const int error = errno;
            m_lock.Release();
            close(fd);
            return Refuse(PortProblemKind::Other, error);
        }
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

PortProblemKind SerialPort::CheckBeforeSend() const
{
    return IsTerminal() ? PortProblemKind::None : PortProblemKind::NotATerminal;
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
    m_baudRate = baudRate;
    return true;
}

namespace
{
// Bytes written but not yet sent by the line, counting one for a transmitter still shifting
// out the last of them where the driver tells (a UART's FIFO is not in the queue); -1 when the
// device is gone. A driver that cannot tell has nothing to wait for.
int PendingOnLine(int fd)
{
    int pending = 0;
    if (ioctl(fd, TIOCOUTQ, &pending) != 0)
        return errno == EIO || errno == ENXIO || errno == ENODEV ? -1 : 0;
    if (pending > 0)
        return pending;
    unsigned lineStatus = 0;
    if (ioctl(fd, TIOCSERGETLSR, &lineStatus) == 0 && (lineStatus & TIOCSER_TEMT) == 0)
        return 1;
    return 0;
}
}

PortWriteStatus SerialPort::Write(const void* data, std::size_t size)
{
    if (m_fd < 0 || !m_configured)
        return PortWriteStatus::Done;
    return WriteBounded(m_fd, data, size, DescriptorKind::Stream);
}

PortWriteStatus SerialPort::WaitUntilSent()
{
    if (m_fd < 0 || !m_configured)
        return PortWriteStatus::Done;
    return DrainOutput();
}

PortWriteStatus SerialPort::DrainOutput()
{
    // A byte of 8N1 is ten bits on the line: a start bit, eight data bits and a stop bit.
    const std::chrono::microseconds perByte(m_baudRate > 0 ? 10000000 / m_baudRate : 0);
    return DrainBounded(m_fd, PendingOnLine, perByte);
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
    m_baudRate = 0;
    return status;
}

long SerialPort::Read(void* data, std::size_t size, int timeoutMs)
{
    return ReadWithin(m_fd, data, size, timeoutMs);
}
