// Lines a playout pushes to listen:udp and listen:tcp sources on loopback: datagrams, lines
// split across writes, CR LF, several clients, an overlong line, a refused sender.
#include <cstring>
#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/feed/NetworkNowPlayingSource.h"
#include "support/FreeLoopbackPort.h"
#include "support/NowPlayingWait.h"

namespace
{
sockaddr_in Loopback(const char* address, int port)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, address, &to.sin_addr);
    return to;
}

// A connection to the listener from the given loopback address; -1 when refused until the
// time is up (the worker may not have bound yet).
int ConnectFrom(const char* from, int port)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline)
    {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in source = Loopback(from, 0);
        bind(fd, reinterpret_cast<const sockaddr*>(&source), sizeof source);
        const sockaddr_in to = Loopback("127.0.0.1", port);
        if (connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0)
            return fd;
        close(fd);
        pollfd none{-1, 0, 0};
        poll(&none, 1, 20);  // the bind is the worker's to make
    }
    return -1;
}

void SendAll(int fd, const std::string& bytes)
{
    ASSERT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
}

std::unique_ptr<NetworkNowPlayingSource> MakeListener(const char* protocol, int port,
                                                      const char* allow = "127.0.0.1")
{
    const std::optional<NowPlayingSourceName> name = ParseNowPlayingSourceName(
        std::string("listen:") + protocol + ":127.0.0.1:" + std::to_string(port));
    NetworkSourceOptions options;
    options.network.allow = *ParseSenderAllowList(allow);
    return name ? NetworkNowPlayingSource::Create(*name, options) : nullptr;
}

TEST(ListenSourceTest, EveryDatagramIsALine)
{
    const int port = FreeLoopbackPort(SOCK_DGRAM);
    const std::unique_ptr<NetworkNowPlayingSource> source = MakeListener("udp", port);
    ASSERT_TRUE(source);
    NowPlayingWait wait;
    source->Start(wait.Wake());

    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in to = Loopback("127.0.0.1", port);
    auto sendDatagram = [&](const std::string& text) {
        sendto(fd, text.data(), text.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    };
    // Until the worker has bound, a datagram is lost: the first is sent until it arrives.
    ASSERT_TRUE(wait.Until(*source, [&] {
        sendDatagram("Now: First - One\r\n");
        return !wait.lines.empty();
    }));
    // A datagram's first line; control characters become spaces, UTF-8 is read as such.
    sendDatagram("Second - Two\r\nNext: Third - Three");
    EXPECT_TRUE(wait.ForLine(*source, "Second - Two"));
    sendDatagram(std::string("Caf\xc3\xa9\tdel\x01Mar"));
    EXPECT_TRUE(wait.ForLine(*source, wxString(L"Caf\u00e9 del Mar")));
    close(fd);
    EXPECT_EQ(wait.lines.back(), wxString(L"Caf\u00e9 del Mar"));
}

TEST(ListenSourceTest, LinesOfSeveralClients)
{
    const int port = FreeLoopbackPort(SOCK_STREAM);
    const std::unique_ptr<NetworkNowPlayingSource> source = MakeListener("tcp", port);
    ASSERT_TRUE(source);
    NowPlayingWait wait;
    source->Start(wait.Wake());

    // A line split across writes goes out once it is whole; CR LF and LF both end a line.
    const int first = ConnectFrom("127.0.0.1", port);
    ASSERT_GE(first, 0);
    SendAll(first, "Split Art");
    SendAll(first, "ist - Split Ti");
    SendAll(first, "tle\r\n");
    ASSERT_TRUE(wait.ForLine(*source, "Split Artist - Split Title"));

    // Many clients at once, one idle throughout; each one's lines arrive.
    const int idle = ConnectFrom("127.0.0.1", port);
    std::vector<int> clients;
    for (int i = 0; i < 20; ++i)
        clients.push_back(ConnectFrom("127.0.0.1", port));
    for (std::size_t i = 0; i < clients.size(); ++i)
    {
        ASSERT_GE(clients[i], 0);
        SendAll(clients[i], "Client " + std::to_string(i) + "\n");
        ASSERT_TRUE(wait.ForLine(*source, "Client " + std::to_string(i)));
    }
    // A last line needs no line end when its client closes.
    SendAll(clients[0], "Closing line");
    close(clients[0]);
    EXPECT_TRUE(wait.ForLine(*source, "Closing line"));
    for (std::size_t i = 1; i < clients.size(); ++i)
        close(clients[i]);

    // A line over 64 KiB closes its client, said once; the others carry on.
    SendAll(first, std::string(70 * 1024, 'x'));
    ASSERT_TRUE(wait.ForNotice(*source, "longer than 64 KiB"));
    char byte;
    pollfd closed{first, POLLIN, 0};
    ASSERT_EQ(poll(&closed, 1, 10000), 1);
    EXPECT_LE(recv(first, &byte, 1, 0), 0) << "the connection is closed (or reset)";
    close(first);
    SendAll(idle, "Still here\n");
    EXPECT_TRUE(wait.ForLine(*source, "Still here"));
    close(idle);
}

TEST(ListenSourceTest, RefusesSendersItDoesNotAllow)
{
    for (const char* protocol : {"tcp", "udp"})
    {
        SCOPED_TRACE(protocol);
        const bool tcp = std::strcmp(protocol, "tcp") == 0;
        const int port = FreeLoopbackPort(tcp ? SOCK_STREAM : SOCK_DGRAM);
        const std::unique_ptr<NetworkNowPlayingSource> source =
            MakeListener(protocol, port, "127.0.0.1/32");
        ASSERT_TRUE(source);
        NowPlayingWait wait;
        source->Start(wait.Wake());

        // From 127.0.0.2, outside the list: dropped and said once, however often it sends.
        auto sendFrom = [&](const char* from, const std::string& text) {
            if (tcp)
            {
                const int fd = ConnectFrom(from, port);
                send(fd, text.data(), text.size(), MSG_NOSIGNAL);
                close(fd);
                return;
            }
            const int fd = socket(AF_INET, SOCK_DGRAM, 0);
            const sockaddr_in source = Loopback(from, 0);
            bind(fd, reinterpret_cast<const sockaddr*>(&source), sizeof source);
            const sockaddr_in to = Loopback("127.0.0.1", port);
            sendto(fd, text.data(), text.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                   sizeof to);
            close(fd);
        };
        ASSERT_TRUE(wait.Until(*source, [&] {
            sendFrom("127.0.0.2", "Intruder\n");
            return wait.CountNotices("127.0.0.2") > 0;
        }));
        sendFrom("127.0.0.2", "Intruder again\n");
        // Lines from an allowed sender still come, after the refused ones.
        ASSERT_TRUE(wait.Until(*source, [&] {
            sendFrom("127.0.0.1", "Welcome\n");
            return !wait.lines.empty();
        }));
        EXPECT_EQ(wait.lines.front(), "Welcome");
        EXPECT_EQ(wait.CountNotices("127.0.0.2"), 1);
        EXPECT_NE(wait.notices.front().find("nowplayingallow"), wxString::npos);
    }
}

TEST(ListenSourceTest, APortInUseIsSaidAndTriedAgain)
{
    const int taken = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address = Loopback("127.0.0.1", 0);
    ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t size = sizeof address;
    getsockname(taken, reinterpret_cast<sockaddr*>(&address), &size);
    const int port = ntohs(address.sin_port);

    const std::optional<NowPlayingSourceName> name =
        ParseNowPlayingSourceName("listen:udp:127.0.0.1:" + std::to_string(port));
    NetworkSourceOptions options;
    options.network.pollSeconds = 1;
    const std::unique_ptr<NetworkNowPlayingSource> source =
        NetworkNowPlayingSource::Create(*name, options);
    NowPlayingWait wait;
    source->Start(wait.Wake());
    ASSERT_TRUE(wait.ForNotice(*source, "in use"));
    close(taken);
    EXPECT_TRUE(wait.ForNotice(*source, "can be read again"));
    EXPECT_EQ(wait.CountNotices("in use"), 1);

}
}
