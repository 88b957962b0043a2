// telvio-encoder-sim: a pretend RDS encoder on a pseudo-terminal, or on the network. It prints
// what a receiver would show for the PIRA command lines and PCS-Electronics frames a sender
// writes to it, and the UECP frames, which it may answer.
#include "LineSettings.h"
#include "NetworkListener.h"
#include "PortLink.h"
#include "PseudoTerminal.h"
#include "SimulatorOptions.h"
#include "StreamDecoder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <string>
#include <unistd.h>
#include <vector>

#ifndef TELVIO_VERSION
#error "the build gives the project's version as TELVIO_VERSION"
#endif

namespace
{
using Clock = std::chrono::steady_clock;

// How often a hung-up master is tried again when the slave's opens cannot be watched.
constexpr int s_hangupCheckMs = 20;

volatile std::sig_atomic_t s_stopSignal = 0;

struct Options
{
    std::string linkPath;
    std::optional<ListenAddress> listen;  // on the network instead of a pseudo-terminal
    int quietGapMs = 300;
    std::optional<unsigned char> uecpAnswer;  // none: UECP frames are not answered
};

// What the command line asks for besides running the simulator.
enum class Answer
{
    Run,
    Help,
    Version,
};

// Returns nullopt after printing the reason when the arguments are not usable.
std::optional<Options> ParseOptions(int argc, char** argv, Answer& answer)
{
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        auto names = [&](const std::string& name) {
            return argument == name || argument.rfind(name + "=", 0) == 0;
        };
        auto value = [&](const std::string& name) -> std::optional<std::string> {
            if (argument.rfind(name + "=", 0) == 0)
                return argument.substr(name.size() + 1);
            if (argument == name && i + 1 < argc)
                return std::string(argv[++i]);
            return std::nullopt;
        };
        if (argument == "--help" || argument == "-h")
        {
            answer = Answer::Help;
            return options;
        }
        if (argument == "--version")
        {
            answer = Answer::Version;
            return options;
        }
        if (names("--link"))
        {
            const auto path = value("--link");
            if (!path || path->empty())
            {
                std::fprintf(stderr, "telvio-encoder-sim: --link needs a path\n");
                return std::nullopt;
            }
            options.linkPath = *path;
            continue;
        }
        if (names("--listen"))
        {
            const auto text = value("--listen");
            options.listen = text ? ParseListenAddress(*text) : std::nullopt;
            if (!options.listen)
            {
                std::fprintf(stderr, "telvio-encoder-sim: --listen needs tcp:HOST:PORT or udp:HOST:PORT\n");
                return std::nullopt;
            }
            continue;
        }
        if (names("--quiet-gap-ms"))
        {
            const auto text = value("--quiet-gap-ms");
            char* end = nullptr;
            const long gap = text ? std::strtol(text->c_str(), &end, 10) : 0;
            if (!text || text->empty() || *end != '\0' || gap < 1 || gap > 60000)
            {
                std::fprintf(stderr, "telvio-encoder-sim: --quiet-gap-ms needs a number from 1 to 60000\n");
                return std::nullopt;
            }
            options.quietGapMs = static_cast<int>(gap);
            continue;
        }
        if (names("--uecp-ack"))
        {
            const auto text = value("--uecp-ack");
            char* end = nullptr;
            const long code = text ? std::strtol(text->c_str(), &end, 10) : -1;
            if (!text || text->empty() || *end != '\0' || code < 0 || code > 255)
            {
                std::fprintf(stderr, "telvio-encoder-sim: --uecp-ack needs a code from 0 to 255\n");
                return std::nullopt;
            }
            options.uecpAnswer = static_cast<unsigned char>(code);
            continue;
        }
        std::fprintf(stderr, "telvio-encoder-sim: unknown option %s\n", argument.c_str());
        return std::nullopt;
    }
    if (options.listen && !options.linkPath.empty())
    {
        std::fprintf(stderr, "telvio-encoder-sim: --link names a pseudo-terminal; it cannot go with --listen\n");
        return std::nullopt;
    }
    return options;
}

void OnStopSignal(int signal)
{
    s_stopSignal = signal;
}

// Signals stay blocked except inside ppoll, so a stop cannot slip in between check and wait.
void InstallSignalHandlers(sigset_t& waitMask)
{
    struct sigaction action{};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
    {
        sigaction(signal, &action, nullptr);
        sigaddset(&stopSignals, signal);
    }
    std::signal(SIGPIPE, SIG_IGN);
    sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigdelset(&waitMask, signal);
}

// False once stdout is gone, which ends the simulator.
bool PrintLines(const std::vector<std::string>& lines)
{
    for (const auto& line : lines)
    {
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
    }
    return std::fflush(stdout) == 0;
}

// Sends the decoder's answers back the way the bytes came; a sender that is gone misses them.
void SendReplies(StreamDecoder& decoder, int fd, const sockaddr_storage* peer = nullptr,
                 socklen_t peerLength = 0)
{
    const std::string replies = decoder.TakeReplies();
    if (replies.empty() || fd < 0)
        return;
    if (peer)
    {
        sendto(fd, replies.data(), replies.size(), MSG_NOSIGNAL,
               reinterpret_cast<const sockaddr*>(peer), peerLength);
        return;
    }
    for (std::size_t at = 0; at < replies.size();)
    {
        const ssize_t written = write(fd, replies.data() + at, replies.size() - at);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        at += static_cast<std::size_t>(written);
    }
}

int Run(PseudoTerminal& pty, const Options& options, const sigset_t& waitMask)
{
    StreamDecoder decoder;
    decoder.SetUecpAnswer(options.uecpAnswer);
    std::optional<Clock::time_point> quietDeadline;
    bool hungUp = false;  // no sender has the slave open: the master reads EIO until one does

    while (!s_stopSignal)
    {
        int timeoutMs = -1;
        if (quietDeadline)
        {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*quietDeadline - Clock::now()).count();
            timeoutMs = static_cast<int>(left < 0 ? 0 : left);
        }
        // A hung-up master polls as ready at once: wait for the slave's next open instead, or
        // look again shortly when opens cannot be watched.
        if (hungUp && pty.CloseWatchFd() < 0 && (timeoutMs < 0 || timeoutMs > s_hangupCheckMs))
            timeoutMs = s_hangupCheckMs;

        pollfd fds[2] = {{pty.MasterFd(), POLLIN, 0}, {pty.CloseWatchFd(), POLLIN, 0}};
        timespec timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
        const bool watchOnly = hungUp && pty.CloseWatchFd() >= 0;
        const int ready = watchOnly ? ppoll(&fds[1], 1, timeoutMs < 0 ? nullptr : &timeout, &waitMask)
                                    : hungUp ? ppoll(nullptr, 0, &timeout, &waitMask)
                                             : ppoll(fds, pty.CloseWatchFd() >= 0 ? 2 : 1, timeoutMs < 0 ? nullptr : &timeout, &waitMask);
        if (ready < 0 && errno != EINTR)
        {
            std::fprintf(stderr, "telvio-encoder-sim: poll failed: %s\n", std::strerror(errno));
            return 1;
        }
        if (s_stopSignal)
            break;

        if (ready > 0 && (fds[1].revents & POLLIN))
        {
            pty.DrainCloseEvents();
            hungUp = false;
        }
        if (hungUp && pty.CloseWatchFd() < 0)
            hungUp = false;  // no watch: simply try the master again

        if (!watchOnly && ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)))
        {
            unsigned char buffer[4096];
            const ssize_t count = read(pty.MasterFd(), buffer, sizeof buffer);
            if (count > 0)
            {
                if (!PrintLines(decoder.Feed(buffer, static_cast<std::size_t>(count), ReadLineSettings(pty.MasterFd()))))
                    return 0;
                SendReplies(decoder, pty.MasterFd());
                quietDeadline = Clock::now() + std::chrono::milliseconds(options.quietGapMs);
            }
            else if (count < 0 && errno != EAGAIN && errno != EINTR)
            {
                hungUp = true; // EIO: no sender has the slave open
                pty.ClearStaleExclusivity();
            }
        }

        if (quietDeadline && Clock::now() >= *quietDeadline)
        {
            if (!PrintLines(decoder.Flush()))
                return 0;
            quietDeadline.reset();
        }
    }
    PrintLines(decoder.Flush());
    return 0;
}
// One TCP sender: its bytes are a stream of their own, decoded apart from the others'.
struct TcpClient
{
    int fd = -1;
    StreamDecoder decoder;
    std::optional<Clock::time_point> quietDeadline;
    Clock::time_point lastHeard;
};

// The most senders served at once. A newcomer beyond them takes the place of the one that has
// been quiet longest, so no idle connection keeps the next sender out.
constexpr std::size_t kMaxTcpClients = 16;

std::optional<Clock::time_point> EarliestDeadline(const std::optional<Clock::time_point>& a,
                                                  const std::optional<Clock::time_point>& b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    return std::min(*a, *b);
}

// False once stdout is gone.
bool CloseClient(std::vector<TcpClient>& clients, std::size_t index)
{
    close(clients[index].fd);
    const bool printed = PrintLines(clients[index].decoder.Flush());
    clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(index));
    return printed;
}

// On the network: TCP senders are served at the same time, each one's bytes a stream whose end
// also ends its message; UDP datagrams all go to the same decoder, as bytes off a line.
int RunListening(int listener, bool udp, const Options& options, const sigset_t& waitMask)
{
    StreamDecoder datagrams;
    datagrams.SetUecpAnswer(options.uecpAnswer);
    std::optional<Clock::time_point> datagramDeadline;
    std::vector<TcpClient> clients;
    int status = 0;
    bool outputGone = false;

    while (!s_stopSignal && !outputGone)
    {
        std::optional<Clock::time_point> deadline = datagramDeadline;
        for (const TcpClient& client : clients)
            deadline = EarliestDeadline(deadline, client.quietDeadline);
        timespec timeout{};
        if (deadline)
        {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
            const long ms = left < 0 ? 0 : static_cast<long>(left);
            timeout = {ms / 1000, (ms % 1000) * 1000000L};
        }
        std::vector<pollfd> waiting{{listener, POLLIN, 0}};
        for (const TcpClient& client : clients)
            waiting.push_back({client.fd, POLLIN, 0});
        const int ready = ppoll(waiting.data(), waiting.size(), deadline ? &timeout : nullptr, &waitMask);
        if (ready < 0 && errno != EINTR)
        {
            std::fprintf(stderr, "telvio-encoder-sim: poll failed: %s\n", std::strerror(errno));
            status = 1;
            break;
        }
        if (s_stopSignal)
            break;

        unsigned char buffer[65536];
        if (ready > 0 && udp && (waiting[0].revents & POLLIN))
        {
            sockaddr_storage peer{};
            socklen_t peerLength = sizeof peer;
            const ssize_t count = recvfrom(listener, buffer, sizeof buffer, 0,
                                           reinterpret_cast<sockaddr*>(&peer), &peerLength);
            if (count > 0)
            {
                outputGone = !PrintLines(datagrams.Feed(buffer, static_cast<std::size_t>(count)));
                SendReplies(datagrams, listener, &peer, peerLength);
                datagramDeadline = Clock::now() + std::chrono::milliseconds(options.quietGapMs);
            }
        }
        // Senders that spoke or left, from the last, so that closing one moves none still to see.
        for (std::size_t i = clients.size(); ready > 0 && i-- > 0 && !outputGone;)
        {
            if (!(waiting[i + 1].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t count = recv(clients[i].fd, buffer, sizeof buffer, 0);
            if (count > 0)
            {
                outputGone = !PrintLines(clients[i].decoder.Feed(buffer, static_cast<std::size_t>(count)));
                SendReplies(clients[i].decoder, clients[i].fd);
                clients[i].lastHeard = Clock::now();
                clients[i].quietDeadline = clients[i].lastHeard + std::chrono::milliseconds(options.quietGapMs);
            }
            else if (count == 0 || (errno != EAGAIN && errno != EINTR))
                outputGone = !CloseClient(clients, i);
        }
        if (ready > 0 && !udp && (waiting[0].revents & POLLIN) && !outputGone)
        {
            const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0)
            {
                if (clients.size() >= kMaxTcpClients)
                {
                    const auto quietest = std::min_element(
                        clients.begin(), clients.end(),
                        [](const TcpClient& a, const TcpClient& b) { return a.lastHeard < b.lastHeard; });
                    outputGone = !CloseClient(clients, static_cast<std::size_t>(quietest - clients.begin()));
                }
                TcpClient client;
                client.fd = connection;
                client.decoder.SetUecpAnswer(options.uecpAnswer);
                client.lastHeard = Clock::now();
                clients.push_back(std::move(client));
            }
        }

        const auto now = Clock::now();
        if (datagramDeadline && now >= *datagramDeadline && !outputGone)
        {
            outputGone = !PrintLines(datagrams.Flush());
            datagramDeadline.reset();
        }
        for (TcpClient& client : clients)
        {
            if (client.quietDeadline && now >= *client.quietDeadline && !outputGone)
            {
                outputGone = !PrintLines(client.decoder.Flush());
                client.quietDeadline.reset();
            }
        }
    }
    for (TcpClient& client : clients)
    {
        close(client.fd);
        if (!outputGone)
            PrintLines(client.decoder.Flush());
    }
    if (!outputGone)
        PrintLines(datagrams.Flush());
    return status;
}
} // namespace

int main(int argc, char** argv)
{
    Answer answer = Answer::Run;
    const auto options = ParseOptions(argc, argv, answer);
    if (answer == Answer::Help)
    {
        std::fputs(SimulatorUsage().c_str(), stdout);
        return 0;
    }
    if (answer == Answer::Version)
    {
        std::puts("telvio-encoder-sim " TELVIO_VERSION);
        return 0;
    }
    if (!options)
    {
        std::fputs(SimulatorUsage().c_str(), stderr);
        return 2;
    }

    sigset_t waitMask;
    InstallSignalHandlers(waitMask);

    std::string error;
    if (options->listen)
    {
        std::string announced;
        const int listener = OpenListener(*options->listen, announced, error);
        if (listener < 0)
        {
            std::fprintf(stderr, "telvio-encoder-sim: %s\n", error.c_str());
            return 1;
        }
        std::printf("Encoder listening on %s\n", announced.c_str());
        std::fflush(stdout);
        const int status = RunListening(listener, options->listen->udp, *options, waitMask);
        close(listener);
        return status;
    }

    PseudoTerminal pty;
    if (!pty.Open(error))
    {
        std::fprintf(stderr, "telvio-encoder-sim: %s\n", error.c_str());
        return 1;
    }
    if (!options->linkPath.empty() && !CreatePortLink(options->linkPath, pty.SlavePath(), error))
    {
        std::fprintf(stderr, "telvio-encoder-sim: %s\n", error.c_str());
        return 1;
    }

    std::printf("Encoder listening on %s\n", pty.SlavePath().c_str());
    if (!options->linkPath.empty())
        std::printf("Port link %s -> %s\n", options->linkPath.c_str(), pty.SlavePath().c_str());
    std::fflush(stdout);

    const int status = Run(pty, *options, waitMask);
    if (!options->linkPath.empty())
        RemovePortLink(options->linkPath, pty.SlavePath());
    return status;
}
