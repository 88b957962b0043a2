#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// An encoder on the network, as a test sees it: a socket on a loopback address (127.0.0.1 or
// ::1) with a port the kernel picked. Nothing here ever leaves the machine.
class LoopbackListener
{
public:
    enum class Protocol
    {
        Tcp,
        Udp,
    };

    // receiveBuffer > 0 shrinks SO_RCVBUF before listening (accepted connections inherit it);
    // backlog is the TCP accept queue's length.
    explicit LoopbackListener(Protocol protocol, const std::string& address = "127.0.0.1",
                              int receiveBuffer = 0, int backlog = 8);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    std::uint16_t Port() const { return m_port; }
    // The name the program is given: "tcp://127.0.0.1:PORT", "udp://[::1]:PORT".
    std::string PortName() const;

    // TCP: the next connection's descriptor (the caller closes it), -1 when none came in time.
    int Accept(int timeoutMs);
    // TCP: accepts the next connection and reads it until the sender closes it; nothing when
    // no connection came, or it did not end, in time.
    std::optional<std::string> AcceptAndReadAll(int timeoutMs);
    // UDP: the next datagram; nothing when none came in time.
    std::optional<std::string> ReadDatagram(int timeoutMs);
    // UDP: every datagram that is waiting now.
    std::vector<std::string> ReadWaitingDatagrams();

private:
    Protocol m_protocol;
    std::string m_address;
    int m_fd = -1;
    std::uint16_t m_port = 0;
};

// Whether ::1 can be bound here (some containers run without IPv6).
bool HasIpv6Loopback();

// A loopback port that nothing listens on right now: bound, then let go.
std::uint16_t FindUnusedLoopbackPort(LoopbackListener::Protocol protocol,
                                     const std::string& address = "127.0.0.1");

// Stands in for the pause between protocol messages on a UDP send: instead of waiting, it
// reads the datagrams that the message before it sent (waiting a little for the first), so the
// test sees which datagrams each message made, with no risk of the socket's buffer overflowing.
// One recorder at a time.
class DatagramPauseRecorder
{
public:
    explicit DatagramPauseRecorder(LoopbackListener& listener);
    ~DatagramPauseRecorder();
    DatagramPauseRecorder(const DatagramPauseRecorder&) = delete;
    DatagramPauseRecorder& operator=(const DatagramPauseRecorder&) = delete;

    // The datagrams in order, with whatever arrived after the last pause.
    std::vector<std::string> Finish();

private:
    static void ReadInsteadOfPausing(unsigned long milliseconds);

    LoopbackListener& m_listener;
    std::vector<std::string> m_datagrams;
    void (*m_previous)(unsigned long);
};

// Fills a TCP listener's accept queue (one that never accepts) with connections of its own, so
// that the next connect to it gets no answer at all: an encoder that does not answer. The
// caller closes the descriptors returned.
std::vector<int> FillAcceptQueue(const LoopbackListener& listener);
