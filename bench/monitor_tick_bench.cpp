// The window-free work of one poll tick: a tick that finds no change costs one look at the
// modification time; a tick that sends also reads and trims the first line, and that must cost
// the same whether the file is 1 KB or 100 MB. Prints the 100 MB / 1 KB ratio (target <= 1.5),
// and the allocations of a no-change tick as "no-change tick allocations N" (target 0).
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "engine/feed/NowPlayingMonitor.h"
#include "support/UnitAllocationCount.h"

namespace
{
double s_noChangeAllocations = -1;
}

namespace
{
const char kTitle[] = "  Artist - Title of the song  \r\n";

std::string s_dir;

// A now-playing file of the given size whose first line is short; the rest is text without a
// line end, written out (not a hole), so reading it whole would really cost.
std::string MakeSongFile(const char* name, long long size)
{
    const std::string path = s_dir + "/" + name;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        std::abort();
    std::string chunk(1 << 20, 'x');
    long long left = size;
    if (write(fd, kTitle, sizeof kTitle - 1) < 0)
        std::abort();
    left -= static_cast<long long>(sizeof kTitle - 1);
    while (left > 0)
    {
        const size_t count = left < static_cast<long long>(chunk.size())
                                 ? static_cast<size_t>(left)
                                 : chunk.size();
        if (write(fd, chunk.data(), count) != static_cast<ssize_t>(count))
            std::abort();
        left -= static_cast<long long>(count);
    }
    close(fd);
    return path;
}

const std::string& SongFile(long long size)
{
    static std::map<long long, std::string> s_files;
    auto found = s_files.find(size);
    if (found == s_files.end())
        found = s_files.emplace(size, MakeSongFile(size > 1024 ? "large.txt" : "small.txt", size))
                    .first;
    return found->second;
}

void NoChangeTick(benchmark::State& state)
{
    NowPlayingMonitor monitor;
    monitor.SetPath(SongFile(1024));
    const wxString staticText = "Station";
    monitor.CheckForNewTitle(staticText);
    const long before = AllocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(monitor.CheckForNewTitle(staticText));
    s_noChangeAllocations =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["allocs_per_tick"] = s_noChangeAllocations;
}
BENCHMARK(NoChangeTick);

// A tick that finds a change and reads the title: the monitor is made to forget each time.
void SendingTick(benchmark::State& state)
{
    NowPlayingMonitor monitor;
    monitor.SetPath(SongFile(state.range(0)));
    for (auto _ : state)
    {
        monitor.Reset();
        benchmark::DoNotOptimize(monitor.CheckForNewTitle("Station"));
    }
    state.SetLabel(state.range(0) > 1024 ? "100 MB file" : "1 KB file");
}
BENCHMARK(SendingTick)->Arg(1024)->Arg(100LL * 1024 * 1024);

// Prints the usual table, then the ratio the target is about.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With repetitions, the median replaces the single runs it summarises.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                m_times[run.run_name.str()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (s_noChangeAllocations >= 0)
            std::printf("no-change tick allocations %g\n", s_noChangeAllocations);
        const auto small = m_times.find("SendingTick/1024");
        const auto large = m_times.find("SendingTick/104857600");
        if (small == m_times.end() || large == m_times.end() || small->second <= 0)
            return;
        const double ratio = large->second / small->second;
        std::printf("sending tick, 100 MB / 1 KB: %.2f (target <= 1.5): %s\n", ratio,
                    ratio <= 1.5 ? "met" : "NOT met");
    }

private:
    std::map<std::string, double> m_times;
};
}

int main(int argc, char** argv)
{
    char pattern[] = "/tmp/telvio-tick-bench-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    s_dir = pattern;

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::system(("rm -rf '" + s_dir + "'").c_str());
    return 0;
}
