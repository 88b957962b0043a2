#pragma once

#include <cstddef>
#include <string>

#include "engine/platform/EncoderAddress.h"
#include "engine/platform/PortProblem.h"
#include "engine/platform/PortWriteStatus.h"

// One use of an encoder on the network, from connect to close, with the surface of a serial
// port (platform/SerialPort.h): a transmission uses either the same way. TCP: one connection,
// Nagle's delay off, so each message leaves when it is written. UDP: each Write is one datagram.
class NetworkPort
{
public:
    NetworkPort() = default;
    ~NetworkPort();
    NetworkPort(const NetworkPort&) = delete;
    NetworkPort& operator=(const NetworkPort&) = delete;

    // Looks the host of a tcp:// or udp:// name up and connects, the whole within the connect
    // limit; a UDP "connection" only fixes the peer and sends nothing. False when the name is
    // malformed, the host unknown, the connection refused, unreachable or not made in time;
    // GetProblem() then says why.
    bool Open(const std::string& portName);
    bool IsOpen() const { return m_fd >= 0; }

    // A network link has no line settings: true whenever the port is open.
    bool ConfigureLine(unsigned /*baudRate*/) { return IsOpen(); }

    // Why the last Open failed, kind None when it did not; names the port either way.
    const PortProblem& GetProblem() const { return m_problem; }

    // Writes every byte in order (UDP: as one datagram). Never blocks for good: when no byte
    // has left for the stall limit the write gives up with Stalled; a broken connection, or a
    // UDP peer whose host refused an earlier datagram, gives Failed.
    PortWriteStatus Write(const void* data, std::size_t size);
    PortWriteStatus Write(const std::string& bytes) { return Write(bytes.data(), bytes.size()); }

    // Reads what the encoder sent back (platform/PortRead.h): up to size bytes, waiting up to
    // timeoutMs for the first; 0 when nothing came, -1 on an error.
    long Read(void* data, std::size_t size, int timeoutMs);

    // TCP: waits until the peer has taken every byte written, then closes; a peer that takes
    // nothing more for the stall limit has the connection reset instead, so the close cannot
    // wait, and the drain ends Stalled. UDP: Failed when the last datagram was refused.
    PortWriteStatus Close();

    // The time for looking the host up and connecting, together.
    static constexpr int kConnectLimitMs = 2000;

private:
    bool Refuse(PortProblemKind kind, int systemError = 0, const std::string& text = {});
    PortWriteStatus DrainTcp();
    void Release(bool reset);

    PortProblem m_problem;
    EncoderTransport m_transport = EncoderTransport::Tcp;
    int m_fd = -1;
    bool m_broken = false;  // a write failed: nothing is left to drain
};
