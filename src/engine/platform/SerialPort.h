#pragma once

#include <cstddef>
#include <string>

#include <sys/stat.h>

#include "engine/platform/EncoderPort.h"
#include "engine/platform/PortProblem.h"
#include "engine/platform/PortWriteStatus.h"
#include "engine/platform/UucpLock.h"

// The device path that a port-box text names: "COMn" (any case, n >= 1) is /dev/ttyS{n-1}, a
// text starting with '/' is a path already, any other text is a name under /dev. An empty
// text names nothing and maps to an empty path.
std::string MapPortNameToDevice(const std::string& portName);

// One exclusive use of a serial device, from open to close. Nothing is written unless the
// line could be configured, so a path that is not a terminal never receives a byte.
class SerialPort : public EncoderPort
{
public:
    SerialPort() = default;
    ~SerialPort() override;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the device that the port-box text names, exclusively: a second opener fails, this
    // process and root included. A device that another process has open in any way, or whose
    // UUCP lock file a live process holds, is refused; while open, this port holds that lock
    // file itself. False when the device is missing, held or cannot be opened; GetProblem()
    // then says why. A path that opens but is no terminal (/dev/null, a plain file) is opened
    // without any in-use check, for ConfigureLine to refuse.
    bool Open(const std::string& portName) override;
    bool IsOpen() const override { return m_fd >= 0; }

    // Whether what was opened is a terminal line at all; a plain file or a pipe opens too.
    bool IsTerminal() const;
    PortProblemKind CheckBeforeSend() const override;

    // Sets raw 8N1 at the given rate, leaving flow control and modem lines as found, and lets
    // output go again if an earlier XOFF stopped it. False when the port is not open, is not a
    // terminal, or refuses the settings; GetProblem() then says why.
    bool ConfigureLine(unsigned baudRate) override;

    // Why the last Open or ConfigureLine failed, kind None when neither did; it names the
    // device either way and outlives Close().
    const PortProblem& GetProblem() const override { return m_problem; }

    // Writes every byte in order. Never blocks for good: when no byte has left for the stall
    // limit the write gives up with Stalled; a device error gives Failed at once.
    PortWriteStatus Write(const void* data, std::size_t size) override;
    using EncoderPort::Write;

    // Waits until the output queue is empty and the last byte has left the transmitter, with
    // the stall limit; never tcdrain(), which a line held by flow control keeps for good.
    PortWriteStatus WaitUntilSent() override;

    long Read(void* data, std::size_t size, int timeoutMs) override;

    // Waits until the written bytes have left, then releases the device. A line whose output
    // makes no progress for the stall limit has its pending output discarded first, so that
    // the close itself cannot block; that drain then ends Stalled.
    PortWriteStatus Close() override;

private:
    PortWriteStatus DrainOutput();
    bool Refuse(PortProblemKind kind, int systemError = 0);
    bool RefuseAsHeld(pid_t holder);
    bool TakeDevice(int fd, const std::string& device, const struct stat& info);

    PortProblem m_problem;
    int m_fd = -1;
    UucpLock m_lock;
    bool m_exclusive = false;   // this open set TIOCEXCL and must clear it again
    bool m_configured = false;  // the line took its settings, so bytes may go out
    unsigned m_baudRate = 0;    // the rate the line took
};
