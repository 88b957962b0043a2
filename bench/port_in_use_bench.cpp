// How long the in-use check of a serial port takes (open and close of a free pseudo-terminal)
// while other processes hold 200,000 descriptors between them (ten, or as many as their
// descriptor limit needs): the check looks at the lock,
// the exclusive flag and the lock file first, and into other processes' descriptors only where
// their users may open the device at all. Holders of two kinds: "nobody" (who may not open the
// device: the target, at most 50 ms), and root (who may open anything, so the scan must look:
// shown for comparison). Prints one "inuse NAME MEDIAN_MS" line each for bench/run-all.sh.
// Engine only: no display needed. Run as root (the holders become nobody).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "engine/platform/SerialPort.h"
#include "support/PtyPair.h"

namespace
{
constexpr int kDescriptors = 200000;
constexpr uid_t kNobody = 65534;

// Each holder's share: 20,000, or fewer when the descriptor limit is lower.
int DescriptorsEach()
{
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    const rlim_t usable = limit.rlim_max > 64 ? limit.rlim_max - 64 : 0;
    return static_cast<int>(std::min<rlim_t>(20000, usable));
}

std::map<std::string, double> s_median;  // milliseconds, by benchmark

// Processes of the user, each holding its share of descriptors (on /dev/null) until killed.
class DescriptorHolders
{
public:
    explicit DescriptorHolders(uid_t user)
    {
        const int each = DescriptorsEach();
        const int holders = each > 0 ? (kDescriptors + each - 1) / each : 0;
        for (int i = 0; i < holders; ++i)
        {
            int ready[2];
            if (pipe(ready) != 0)
                return;
            const pid_t child = fork();
            if (child == 0)
            {
                close(ready[0]);
                rlimit limit{};
                getrlimit(RLIMIT_NOFILE, &limit);
                limit.rlim_cur = limit.rlim_max;
                setrlimit(RLIMIT_NOFILE, &limit);
                if (user != 0 && (setgroups(0, nullptr) != 0 || setgid(user) != 0 ||
                                  setuid(user) != 0))
                    _exit(1);
                int held = 0;
                const int first = open("/dev/null", O_RDONLY);
                for (; first >= 0 && held < each; ++held)
                    if (dup(first) < 0)
                        break;
                const char answer = held == each ? '1' : '0';
                if (write(ready[1], &answer, 1) != 1)
                    _exit(2);
                for (;;)
                    pause();
            }
            close(ready[1]);
            char answer = 0;
            if (read(ready[0], &answer, 1) != 1 || answer != '1')
                std::fprintf(stderr, "holder %d could not hold its descriptors\n", i);
            close(ready[0]);
            m_children.push_back(child);
        }
    }

    ~DescriptorHolders()
    {
        for (const pid_t child : m_children)
            kill(child, SIGKILL);
        for (const pid_t child : m_children)
            waitpid(child, nullptr, 0);
    }

private:
    std::vector<pid_t> m_children;
};

void TimeChecks(benchmark::State& state, uid_t holders, const char* name)
{
    PtyPair pty;
    pty.CloseSlave();
    const DescriptorHolders held(holders);
    std::vector<double> times;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        SerialPort port;
        const bool opened = port.Open(pty.SlavePath());
        port.Close();
        const double ms = std::chrono::duration<double, std::milli>(
                              std::chrono::steady_clock::now() - start)
                              .count();
        state.SetIterationTime(ms / 1000);
        times.push_back(ms);
        if (!opened)
            state.SkipWithError("the free port was refused");
    }
    std::sort(times.begin(), times.end());
    s_median[name] = times.empty() ? 0 : times[times.size() / 2];
}

void HeldByUsersWhoMayNotOpenIt(benchmark::State& state)
{
    TimeChecks(state, kNobody, "HeldByUsersWhoMayNotOpenIt");
}
BENCHMARK(HeldByUsersWhoMayNotOpenIt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void HeldByRoot(benchmark::State& state)
{
    TimeChecks(state, 0, "HeldByRoot");
}
BENCHMARK(HeldByRoot)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    for (const auto& [name, median] : s_median)
        std::printf("inuse %s %.3f\n", name.c_str(), median);
    benchmark::Shutdown();
    return 0;
}
