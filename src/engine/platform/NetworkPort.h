#pragma once

#include <cstddef>
#include <string>

#include "engine/platform/EncoderAddress.h"
#include "engine/platform/EncoderPort.h"
#include "engine/platform/PortProblem.h"
#include "engine/platform/PortWriteStatus.h"

// One use of an encoder on the network, from connect to close. TCP: one connection, Nagle's
// delay off, so each message leaves when it is written. UDP: each Write is one datagram.
class NetworkPort : public EncoderPort
{
public:
    NetworkPort() = default;
    ~NetworkPort() override;
    NetworkPort(const NetworkPort&) = delete;
    NetworkPort& operator=(const NetworkPort&) = delete;

    // Looks the host of a tcp:// or udp:// name up and connects, the whole within the connect
    // limit; a UDP "connection" only fixes the peer and sends nothing. False when the name is
    // malformed, the host unknown, the connection refused, unreachable or not made in time;
    // GetProblem() then says why.
    bool Open(const std::string& portName) override;
    bool IsOpen() const override { return m_fd >= 0; }

    // A TCP encoder took the connection, which is all a check can ask of it; a UDP encoder
    // answers nothing until a datagram is refused, so only a send can tell: NotCheckable.
    PortProblemKind CheckBeforeSend() const override;

    // A network link has no line settings: true whenever the port is open.
    bool ConfigureLine(unsigned /*baudRate*/) override { return IsOpen(); }

    // Why the last Open failed, kind None when it did not; names the port either way.
    const PortProblem& GetProblem() const override { return m_problem; }

    // Writes every byte in order (UDP: as one datagram). Never blocks for good: when no byte
    // has left for the stall limit the write gives up with Stalled; a broken connection, or a
    // UDP peer whose host refused an earlier datagram, gives Failed.
    PortWriteStatus Write(const void* data, std::size_t size) override;
    using EncoderPort::Write;

    // The network has no line whose speed a pause must wait out: returns at once, as the
    // pauses after each message always counted from its write. (Failed once a write failed.)
    PortWriteStatus WaitUntilSent() override;

    long Read(void* data, std::size_t size, int timeoutMs) override;

    // TCP: waits until the peer has taken every byte written, then closes; a peer that takes
    // nothing more for the stall limit has the connection reset instead, so the close cannot
    // wait, and the drain ends Stalled. UDP: Failed when the last datagram was refused.
    PortWriteStatus Close() override;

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
