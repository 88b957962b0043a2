// The service (telviod) beside the window (connected_window, the program's window with
// "Connect" pressed), each connected to a simulated encoder on a pseudo-terminal of its own and
// fed from a now-playing file of its own, in one run:
//   memory   resident memory of each once connected, after a few titles and the idle minute
//   latency  for the service, the now-playing file written to the first byte on its port, as
//            song_latency_bench measures the window: a writer thread, a reader of the line
//   idle     processor time of each over the idle time with no title change, from
//            /proc/PID/stat (utime + stime, clock ticks) and, finer, from the scheduler's
//            nanoseconds (/proc/PID/task/*/schedstat), with the wake-ups (voluntary context
//            switches; the service's 500 ms poll alone makes 2 a second)
// Prints:
//   memory SERVICE_KIB WINDOW_KIB
//   latency MEDIAN_MS WORST_MS
//   idle-ticks SERVICE_PERCENT WINDOW_PERCENT
//   idle-ns SERVICE_PERCENT WINDOW_PERCENT
//   wakeups-per-second SERVICE WINDOW
//
// Usage: service_compare BUILD_DIR [CHANGES] [IDLE_SECONDS]   (defaults 40 and 60; needs an X
// display for the window; bench/run-all.sh starts Xvfb)
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ResidentMemory.h"
#include "ServiceProbe.h"
#include "support/ProgramSpawn.h"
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
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || write(fd, text.data(), text.size()) < 0 || close(fd) != 0)
        std::abort();
}

// Writes a title and waits for the whole send it causes; false when none came.
bool SendTitle(PortWatch& port, const std::string& path, const std::string& title)
{
    port.Expect();
    WriteFile(path, title + "\n");
    return WaitUntil([&port] { return port.SendOver(); }, 15s);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
}

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fputs("usage: service_compare BUILD_DIR [CHANGES] [IDLE_SECONDS]\n", stderr);
        return 2;
    }
    const std::string build = argv[1];
    const int changes = argc > 2 ? std::atoi(argv[2]) : 40;
    const int idleSeconds = argc > 3 ? std::atoi(argv[3]) : 60;

    TempFolder folder;
    PtyPair servicePort, windowPort;
    if (!folder.IsOk() || !servicePort.IsOpen() || !windowPort.IsOpen())
    {
        std::fputs("cannot make a folder or a pseudo-terminal\n", stderr);
        return 1;
    }
    // Each program must be alone on its port: it refuses one another process holds.
    servicePort.CloseSlave();
    windowPort.CloseSlave();
    PortWatch serviceLine(servicePort.MasterFd());
    PortWatch windowLine(windowPort.MasterFd());

    // The same station in both: the default protocol, the title sent to the PS.
    const std::string serviceSong = folder / "service-song.txt";
    const std::string windowSong = folder / "window-song.txt";
    const std::string station = "ps=RADIO\nsendCurrent=1\nsendToPs=1\n";
    WriteFile(serviceSong, "First song\n");
    WriteFile(windowSong, "First song\n");
    WriteFile(folder / "telviod.conf", "comPort=" + servicePort.SlavePath() +
                                           "\nnowplaying=" + serviceSong + "\n" + station);
    std::system(("mkdir -p '" + (folder / "config") + "'").c_str());
    WriteFile(folder / "config/Telvio.conf",
              "comPort=" + windowPort.SlavePath() + "\nnowplaying=" + windowSong + "\n" + station);
    const std::vector<std::string> home{"HOME=" + folder.Path(),
                                        "XDG_CONFIG_HOME=" + (folder / "config"), "NOTIFY_SOCKET=",
                                        "WATCHDOG_USEC=", "JOURNAL_STREAM="};

    serviceLine.Expect();
    windowLine.Expect();
    const pid_t service = Spawn({build + "/telviod", "--config=" + (folder / "telviod.conf"),
                                 "--foreground"},
                                home);
    const pid_t window = Spawn({build + "/bench/connected_window"}, home);
    int result = 1;
    if (!WaitUntil([&] { return serviceLine.SendOver() && windowLine.SendOver(); }, 20s))
    {
        std::fprintf(stderr, "no first send from the %s\n",
                     serviceLine.SendOver() ? "window (is DISPLAY set?)" : "service");
    }
    else
    {
        // A few titles through each, so both have sent more than their first.
        bool fed = true;
        for (int i = 0; i < 3 && fed; ++i)
        {
            const std::string title = "Warm-up song " + std::to_string(i);
            fed = SendTitle(serviceLine, serviceSong, title) &&
                  SendTitle(windowLine, windowSong, title);
        }

        // The service's title to port, at random moments once its last send is over.
        std::mt19937 random(42);
        std::uniform_int_distribution<int> gapMs(100, 400);
        std::vector<double> latencies;
        for (int i = 0; i < changes && fed; ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(gapMs(random)));
            serviceLine.Expect();
            const Clock::time_point start = Clock::now();
            std::thread writer(WriteFile, serviceSong, "Service song " + std::to_string(i) + "\n");
            const bool sent = WaitUntil([&] { return serviceLine.SendOver(); }, 15s);
            writer.join();
            if (!sent)
            {
                std::fprintf(stderr, "change %d never reached the port\n", i);
                continue;
            }
            latencies.push_back(
                std::chrono::duration<double, std::milli>(serviceLine.At() - start).count());
        }

        // Both idle: no title changes for the idle time.
        std::this_thread::sleep_for(2s);
        const ProcessorUse serviceBefore = ReadProcessorUse(service);
        const ProcessorUse windowBefore = ReadProcessorUse(window);
        const Clock::time_point idleStart = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
        const ProcessorUse serviceAfter = ReadProcessorUse(service);
        const ProcessorUse windowAfter = ReadProcessorUse(window);
        const double idle =
            std::chrono::duration<double>(Clock::now() - idleStart).count();
        const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
        const auto percentOfTicks = [&](const ProcessorUse& a, const ProcessorUse& b) {
            return 100.0 * static_cast<double>(b.ticks - a.ticks) / tick / idle;
        };
        const auto percentOfNanoseconds = [&](const ProcessorUse& a, const ProcessorUse& b) {
            return 100.0 * static_cast<double>(b.nanoseconds - a.nanoseconds) / 1e9 / idle;
        };
        const auto wakeupsPerSecond = [&](const ProcessorUse& a, const ProcessorUse& b) {
            return static_cast<double>(b.wakeups - a.wakeups) / idle;
        };

        std::printf("memory %ld %ld\n", ResidentKibibytes(std::to_string(service)),
                    ResidentKibibytes(std::to_string(window)));
        if (latencies.empty())
            std::printf("latency - -\n");
        else
            std::printf("latency %.2f %.2f\n", Median(latencies),
                        *std::max_element(latencies.begin(), latencies.end()));
        std::printf("idle-ticks %.4f %.4f\n", percentOfTicks(serviceBefore, serviceAfter),
                    percentOfTicks(windowBefore, windowAfter));
        std::printf("idle-ns %.4f %.4f\n", percentOfNanoseconds(serviceBefore, serviceAfter),
                    percentOfNanoseconds(windowBefore, windowAfter));
        std::printf("wakeups-per-second %.2f %.2f\n",
                    wakeupsPerSecond(serviceBefore, serviceAfter),
                    wakeupsPerSecond(windowBefore, windowAfter));
        result = fed ? 0 : 1;
        if (!fed)
            std::fputs("a warm-up title never reached a port\n", stderr);
    }
    Stop(service);
    Stop(window);
    return result;
}
