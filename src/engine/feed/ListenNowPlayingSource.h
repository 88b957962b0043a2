#pragma once

#include <set>
#include <string>

#include "engine/feed/NetworkNowPlayingSource.h"

// Lines pushed by the playout: listen:udp takes every datagram (its first line) as a new line,
// listen:tcp every line (LF or CR LF) of any connected client, several at once; a client's last
// line before it closes needs no line end. Senders outside the allow list are dropped and said
// once per address; a TCP line over 64 KiB closes its client. A socket that cannot be bound is
// tried again every poll period.
class ListenNowPlayingSource : public NetworkNowPlayingSource
{
public:
    ListenNowPlayingSource(const NowPlayingSourceName& name, const NetworkSourceOptions& options);
    ~ListenNowPlayingSource() override { Stop(); }

private:
    void Run() override;
    // The bound socket, or -1 with the problem set.
    int Bind();
    void ServeUdp(int socket);
    void ServeTcp(int socket);
    // False (and said once for its address) when the sender may not push.
    bool Admit(const struct sockaddr* sender);

    std::set<std::string> m_refused;
};
