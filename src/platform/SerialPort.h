#pragma once

#include <cstddef>
#include <string>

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
    // process and root included. False when the device is missing, held or cannot be opened.
    bool Open(const std::string& portName);
    bool IsOpen() const { return m_fd >= 0; }

    // Whether what was opened is a terminal line at all; a plain file or a pipe opens too.
    bool IsTerminal() const;

    // Sets raw 8N1 at the given rate, leaving flow control and modem lines as found. False when
    // the port is not open, is not a terminal, or refuses the settings.
    bool ConfigureLine(unsigned baudRate);

    // Writes every byte in order; an error ends this write and is otherwise ignored.
    void Write(const void* data, std::size_t size);
    void Write(const std::string& bytes) { Write(bytes.data(), bytes.size()); }

    // Waits until the written bytes have left, then releases the device.
    void Close();

private:
    int m_fd = -1;
    bool m_exclusive = false;   // this open set TIOCEXCL and must clear it again
    bool m_configured = false;  // the line took its settings, so bytes may go out
};
