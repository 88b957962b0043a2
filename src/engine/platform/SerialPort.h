#pragma once

#include <cstddef>
#include <string>

#include "engine/platform/PortProblem.h"
#include "engine/platform/PortWriteStatus.h"
#include "engine/platform/UucpLock.h"

// The device path that a port-box text names: "COMn" (any case, n >= 1) is /dev/ttyS{n-1}, a
// text starting with '/' is a path already, any other text is a name under /dev. An empty
// text names nothing and maps to an empty path.
std::string MapPortNameToDevice(const std::string& portName);

// One exclusive use of a serial device, from open to close. Nothing is written unless the
// line could be configured, so a path that is not a terminal never receives a byte.
class SerialPort
{
public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the device that the port-box text names, exclusively: a second opener fails, this
    // process and root included. A device that another process has open in any way, or whose
    // UUCP lock file a live process holds, is refused; while open, this port holds that lock
    // file itself. False when the device is missing, held or cannot be opened; GetProblem()
    // then says why.
    bool Open(const std::string& portName);
    bool IsOpen() const { return m_fd >= 0; }

    // Whether what was opened is a terminal line at all; a plain file or a pipe opens too.
    bool IsTerminal() const;

    // Sets raw 8N1 at the given rate, leaving flow control and modem lines as found, and lets
    // output go again if an earlier XOFF stopped it. False when the port is not open, is not a
    // terminal, or refuses the settings; GetProblem() then says why.
    bool ConfigureLine(unsigned baudRate);

    // Why the last Open or ConfigureLine failed, kind None when neither did; it names the
    // device either way and outlives Close().
    const PortProblem& GetProblem() const { return m_problem; }

    // Writes every byte in order. Never blocks for good: when no byte has left for the stall
    // limit the write gives up with Stalled; a device error gives Failed at once.
    PortWriteStatus Write(const void* data, std::size_t size);
    PortWriteStatus Write(const std::string& bytes) { return Write(bytes.data(), bytes.size()); }

    // Reads what the encoder sent back (platform/PortRead.h): up to size bytes, waiting up to
    // timeoutMs for the first; 0 when nothing came, -1 on an error.
    long Read(void* data, std::size_t size, int timeoutMs);

    // Waits until the written bytes have left, then releases the device. A line whose output
    // makes no progress for the stall limit has its pending output discarded first, so that
    // the close itself cannot block; that drain then ends Stalled.
    PortWriteStatus Close();


private:
    PortWriteStatus DrainOutput();
    bool Refuse(PortProblemKind kind, int systemError = 0);
    bool RefuseAsHeld(pid_t holder);

    PortProblem m_problem;
    int m_fd = -1;
    UucpLock m_lock;
    bool m_exclusive = false;   // this open set TIOCEXCL and must clear it again
    bool m_configured = false;  // the line took its settings, so bytes may go out
};
