// The service (telviod) fed from network now-playing sources, on a pseudo-terminal encoder:
//   pushed   a line sent to its UDP listener (listen:udp on 127.0.0.1) to the first byte on its
//            port, LINES times at random moments once the last send is over; once with the
//            encoder on a pseudo-terminal (a serial port: its open looks for other holders of
//            the device), once with an encoder on udp://127.0.0.1
//   idle     processor use and wake-ups over IDLE_SECONDS with nothing changing: once with a
//            now-playing file (watched), once with a status page polled every 5 s (a page on
//            127.0.0.1 served by tests/support/status_page_server.py)
// Prints:
//   pushed MEDIAN_MS WORST_MS
//   pushed-udp MEDIAN_MS WORST_MS
//   idle-file PERCENT_NS WAKEUPS_PER_SECOND
//   idle-web PERCENT_NS WAKEUPS_PER_SECOND
//
// Usage: network_source_compare BUILD_DIR SOURCE_DIR [LINES] [IDLE_SECONDS]   (40 and 60)
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "ServiceProbe.h"
#include "support/FreeLoopbackPort.h"
#include "support/PtyPair.h"
#include "support/TempFolder.h"

namespace
{
using namespace service_probe;

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const Clock::time_point end = Clock::now() + timeout;
    while (!done())
    {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::trunc) << text;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// An encoder on udp://127.0.0.1: when the first datagram after Expect() came.
class UdpEncoderWatch
{
public:
    UdpEncoderWatch()
    {
        m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] {
            char buffer[4096];
            while (!m_stop)
            {
                pollfd socket{m_fd, POLLIN, 0};
                if (poll(&socket, 1, 20) <= 0)
                    continue;
                const Clock::time_point now = Clock::now();
                if (recv(m_fd, buffer, sizeof buffer, 0) <= 0)
                    continue;
                m_lastNs = now.time_since_epoch().count();
                if (!m_seen)
                {
                    m_at = now;
                    m_seen = true;
                }
            }
        });
    }
    ~UdpEncoderWatch()
    {
        m_stop = true;
        m_thread.join();
        close(m_fd);
    }
    int Port() const { return m_port; }
    void Expect() { m_seen = false; }
    bool Seen() const { return m_seen; }
    // A send is over once nothing came for 300 ms after its first datagram.
    bool SendOver() const
    {
        return m_seen && Clock::now().time_since_epoch().count() - m_lastNs.load() > 300000000;
    }
    Clock::time_point At() const { return m_at; }

private:
    std::atomic<long long> m_lastNs{0};
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_seen{false};
    Clock::time_point m_at;
    std::thread m_thread;
};

// Pushes lines to the listener on udpPort at random moments, each once the last send is
// over; the times to the first byte, in milliseconds.
std::vector<double> PushLines(int udpPort, int lines, const std::function<void()>& expect,
                              const std::function<bool()>& sendOver,
                              const std::function<Clock::time_point()>& firstByte)
{
    const int sender = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(udpPort));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::mt19937 random(42);
    std::uniform_int_distribution<int> gapMs(100, 400);
    std::vector<double> latencies;
    for (int i = 0; i < lines; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(gapMs(random)));
        expect();
        const std::string text = "Pushed artist - Title " + std::to_string(i) + "\n";
        const Clock::time_point start = Clock::now();
        sendto(sender, text.data(), text.size(), 0, reinterpret_cast<const sockaddr*>(&to),
               sizeof to);
        if (!WaitUntil(sendOver, 15s))
        {
            std::fprintf(stderr, "line %d never reached the encoder\n", i);
            continue;
        }
        latencies.push_back(std::chrono::duration<double, std::milli>(firstByte() - start).count());
    }
    close(sender);
    return latencies;
}

// The status page server, its port read from its first line of output.
pid_t StartPageServer(const std::string& script, const std::string& folder, int& port)
{
    int out[2];
    if (pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const pid_t pid = SpawnProgram({"/usr/bin/python3", script, folder}, EnvironmentWith({}),
                                   &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n')
        line += c;
    close(out[0]);
    port = std::atoi(line.c_str());
    return pid;
}

// The service's processor use (percent of a core, by the scheduler's nanoseconds) and its
// wake-ups per second over the idle time.
std::pair<double, double> MeasureIdle(pid_t service, int seconds)
{
    const ProcessorUse before = ReadProcessorUse(service);
    const Clock::time_point start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const ProcessorUse after = ReadProcessorUse(service);
    const double idle = std::chrono::duration<double>(Clock::now() - start).count();
    return {100.0 * static_cast<double>(after.nanoseconds - before.nanoseconds) / 1e9 / idle,
            static_cast<double>(after.wakeups - before.wakeups) / idle};
}
}

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fputs("usage: network_source_compare BUILD_DIR SOURCE_DIR [LINES] [IDLE_SECONDS]\n",
                   stderr);
        return 2;
    }
    const std::string build = argv[1];
    const std::string script = std::string(argv[2]) + "/tests/support/status_page_server.py";
    const int lines = argc > 3 ? std::atoi(argv[3]) : 40;
    const int idleSeconds = argc > 4 ? std::atoi(argv[4]) : 60;

    TempFolder folder;
    PtyPair port;
    if (!folder.IsOk() || !port.IsOpen())
    {
        std::fputs("cannot make a folder or a pseudo-terminal\n", stderr);
        return 1;
    }
    port.CloseSlave();
    PortWatch line(port.MasterFd());
    const std::string station = "comPort=" + port.SlavePath() + "\nps=RADIO\nsendCurrent=1\n";
    const std::vector<std::string> home{"HOME=" + folder.Path(),
                                        "XDG_CONFIG_HOME=" + (folder / "config"), "NOTIFY_SOCKET=",
                                        "WATCHDOG_USEC=", "JOURNAL_STREAM="};
    auto startService = [&](const std::string& source) {
        WriteFile(folder / "telviod.conf", station + source);
        line.Expect();
        const pid_t pid =
            Spawn({build + "/telviod", "--config=" + (folder / "telviod.conf"), "--foreground"},
                  home);
        if (!WaitUntil([&] { return line.SendOver(); }, 20s))
        {
            std::fputs("no first send from the service\n", stderr);
            Stop(pid);
            std::exit(1);
        }
        return pid;
    };

    // ---- a pushed line to the first byte ----
    const int udpPort = FreeLoopbackPort(SOCK_DGRAM);
    pid_t service = startService("nowplaying=listen:udp:127.0.0.1:" + std::to_string(udpPort) +
                                 "\n");
    std::vector<double> latencies = PushLines(
        udpPort, lines, [&] { line.Expect(); }, [&] { return line.SendOver(); },
        [&] { return line.At(); });
    Stop(service);
    if (latencies.empty())
        return 1;
    std::printf("pushed %.3f %.3f\n", Median(latencies),
                *std::max_element(latencies.begin(), latencies.end()));

    // The same to an encoder on the network: the wire without a serial device's open.
    {
        UdpEncoderWatch encoder;
        WriteFile(folder / "telviod.conf", "comPort=udp://127.0.0.1:" +
                                               std::to_string(encoder.Port()) +
                                               "\nps=RADIO\nsendCurrent=1\nnowplaying=listen:udp:"
                                               "127.0.0.1:" + std::to_string(udpPort) + "\n");
        encoder.Expect();
        service = Spawn(
            {build + "/telviod", "--config=" + (folder / "telviod.conf"), "--foreground"}, home);
        if (!WaitUntil([&] { return encoder.SendOver(); }, 20s))
        {
            std::fputs("no first send to the network encoder\n", stderr);
            Stop(service);
            return 1;
        }
        latencies = PushLines(
            udpPort, lines, [&] { encoder.Expect(); },
            [&] { return encoder.SendOver(); }, [&] { return encoder.At(); });
        Stop(service);
        if (latencies.empty())
            return 1;
        std::printf("pushed-udp %.3f %.3f\n", Median(latencies),
                    *std::max_element(latencies.begin(), latencies.end()));
    }

    // ---- idle with a watched file ----
    const std::string song = folder / "song.txt";
    WriteFile(song, "Idle song\n");
    service = startService("nowplaying=" + song + "\n");
    const auto [fileCpu, fileWakes] = MeasureIdle(service, idleSeconds);
    Stop(service);
    std::printf("idle-file %.4f %.3f\n", fileCpu, fileWakes);

    // ---- idle with a status page polled every 5 s ----
    WriteFile(folder / "np.txt", "Web song\n");
    int webPort = 0;
    const pid_t server = StartPageServer(script, folder.Path(), webPort);
    if (server <= 0 || webPort == 0)
    {
        std::fputs("the status page server did not start\n", stderr);
        return 1;
    }
    service = startService("nowplaying=http://127.0.0.1:" + std::to_string(webPort) +
                           "/file/np.txt\nnowplayingpoll=5\n");
    const auto [webCpu, webWakes] = MeasureIdle(service, idleSeconds);
    Stop(service);
    Stop(server);
    std::printf("idle-web %.4f %.3f\n", webCpu, webWakes);
    return 0;
}
