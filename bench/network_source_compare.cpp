// The service (telviod) fed from network now-playing sources, on a pseudo-terminal encoder:
//   pushed   a line sent to its UDP listener (listen:udp on 127.0.0.1) to the first byte on its
//            port, LINES times at random moments once the last send is over
//   idle     processor use and wake-ups over IDLE_SECONDS with nothing changing: once with a
//            now-playing file (watched), once with a status page polled every 5 s (a page on
//            127.0.0.1 served by tests/support/status_page_server.py)
// Prints:
//   pushed MEDIAN_MS WORST_MS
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

// A port that was free a moment ago on 127.0.0.1.
int FreeUdpPort()
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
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
    const int udpPort = FreeUdpPort();
    pid_t service = startService("nowplaying=listen:udp:127.0.0.1:" + std::to_string(udpPort) +
                                 "\n");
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
        line.Expect();
        const std::string text = "Pushed artist - Title " + std::to_string(i) + "\n";
        const Clock::time_point start = Clock::now();
        sendto(sender, text.data(), text.size(), 0, reinterpret_cast<const sockaddr*>(&to),
               sizeof to);
        if (!WaitUntil([&] { return line.SendOver(); }, 15s))
        {
            std::fprintf(stderr, "line %d never reached the port\n", i);
            continue;
        }
        latencies.push_back(std::chrono::duration<double, std::milli>(line.At() - start).count());
    }
    close(sender);
    Stop(service);
    if (latencies.empty())
        return 1;
    std::printf("pushed %.3f %.3f\n", Median(latencies),
                *std::max_element(latencies.begin(), latencies.end()));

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
