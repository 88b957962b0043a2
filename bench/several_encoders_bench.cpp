// How long one send to several encoders blocks, against the floor one encoder's send sets: the
// sum of the protocol's pauses for that send (183 x 10 ms for PCS-Electronics, 4 x 500 ms for a
// PIRA send that carries all four lines). Each encoder is a pseudo-terminal whose master a
// thread reads as an encoder reads its line; the encoders are sent to at the same time, so 2
// and 4 encoders should take no longer than 1. Prints each count's worst send / floor (target
// <= 1.01) and one "encoders NAME COUNT WORST_S FLOOR_S" line each for bench/run-all.sh.
// Engine only: no display needed.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/encoder/EncoderLink.h"
#include "support/PtyPair.h"

namespace
{
constexpr double kPcsFloorSeconds = 183 * 0.010;
constexpr double kPiraFloorSeconds = 4 * 0.500;
constexpr double kTargetRatio = 1.01;
constexpr int kSends = 5;

// The slowest send, in seconds, by protocol and encoder count.
std::map<std::pair<std::string, int>, double> s_worst;

// Pseudo-terminals for the encoders, each read for as long as it lives.
class ReadEncoders
{
public:
    explicit ReadEncoders(int count)
    {
        for (int index = 0; index < count; ++index)
            m_ptys.push_back(std::make_unique<PtyPair>());
        for (auto& pty : m_ptys)
            m_readers.emplace_back([this, &pty] {
                while (!m_stop)
                    pty->ReadAvailable(20);
            });
    }

    ~ReadEncoders()
    {
        m_stop = true;
        for (std::thread& reader : m_readers)
            reader.join();
    }

    wxString PortList() const
    {
        wxString list;
        for (const auto& pty : m_ptys)
            list += (list.empty() ? "" : ";") + wxString(pty->SlavePath());
        return list;
    }

private:
    std::vector<std::unique_ptr<PtyPair>> m_ptys;
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_readers;
};

void TimeSends(benchmark::State& state, EncoderProtocol protocol, const char* name,
               double floorSeconds)
{
    const int count = static_cast<int>(state.range(0));
    ReadEncoders encoders(count);
    EncoderLink link;
    LinkSettings settings;
    settings.portName = encoders.PortList();
    settings.protocol = protocol;
    double worst = 0;
    for (auto _ : state)
    {
        // A new delay and PS mode every time make every PIRA send carry all four lines.
        settings.split = !settings.split;
        settings.delay = RdsDelay::FromSeconds(settings.split ? 3 : 5);
        link.Configure(settings);
        const auto start = std::chrono::steady_clock::now();
        const SendOutcome outcome = link.Send("RADIO ONE", "Now playing: Artist - Title of the song");
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (outcome != SendOutcome::Sent)
        {
            state.SkipWithError("a send failed");
            return;
        }
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds);
    }
    state.counters["worst_ratio"] = worst / floorSeconds;
    s_worst[{name, count}] = worst;
}

void PcsElectronicsToEncoders(benchmark::State& state)
{
    TimeSends(state, EncoderProtocol::PcsElectronics, "PcsElectronics", kPcsFloorSeconds);
}
BENCHMARK(PcsElectronicsToEncoders)->Arg(1)->Arg(2)->Arg(4)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(kSends);

void FourLinePiraToEncoders(benchmark::State& state)
{
    TimeSends(state, EncoderProtocol::Pira, "FourLinePira", kPiraFloorSeconds);
}
BENCHMARK(FourLinePiraToEncoders)->Arg(1)->Arg(2)->Arg(4)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(kSends);
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [key, worst] : s_worst)
    {
        const double floorSeconds =
            key.first == "FourLinePira" ? kPiraFloorSeconds : kPcsFloorSeconds;
        const double ratio = worst / floorSeconds;
        std::printf("%s to %d encoders: worst %.4f s / %.2f s floor = %.4f (target <= %.2f): %s\n",
                    key.first.c_str(), key.second, worst, floorSeconds, ratio, kTargetRatio,
                    ratio <= kTargetRatio ? "met" : "NOT met");
        std::printf("encoders %s %d %.5f %.5f\n", key.first.c_str(), key.second, worst,
                    floorSeconds);
    }
    return 0;
}
