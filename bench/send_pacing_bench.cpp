// How long a send really blocks, against the floor its pauses set: 183 x 10 ms for a
// PCS-Electronics send, 4 x 500 ms for a PIRA send that carries all four lines, and for a UECP
// send its two frames' time on a 9600 baud line plus 20 ms each. The senders run
// as the program runs them, through the main window's SendRds onto a pseudo-terminal whose
// master is read as an encoder reads its line. Prints the worst send's time / floor of 20 sends
// each (target <= 1.005), and one "pacing NAME WORST_S FLOOR_S" line each for bench/run-all.sh.
//
// Needs an X display (the window is created, not shown): bench/send_pacing.sh starts Xvfb.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

#include <unistd.h>

#include <benchmark/benchmark.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/log.h>

#include "BenchApp.h"
#include "engine/encoder/UecpCommands.h"
#include "support/GuiTestSupport.h"
#include "support/PtyPair.h"
#include "ui/MainFrame.h"

namespace
{
constexpr double kPcsFloorSeconds = 183 * 0.010;
constexpr double kPiraFloorSeconds = 4 * 0.500;
constexpr double kTargetRatio = 1.005;
constexpr int kSends = 20;

const char kRadioText[] = "Now playing: Artist - Title of the song";

// The pauses of a UECP send of the PS and the RadioText, without identity.
double UecpFloorSeconds()
{
    unsigned long ms = 0;
    for (const UecpMessage& message :
         BuildUecpMessages("RADIO ONE", kRadioText, true, {}, UecpSettings(), UecpCache()))
        ms += UecpPauseMs(message.frame.size(), UecpSettings().baudRate);
    return ms / 1000.0;
}

std::map<std::string, double> s_worst;  // the slowest send, in seconds, by benchmark

MainFrame* s_frame = nullptr;

// Reads the master for as long as the benchmarks run, as the encoder would.
class LineReader
{
public:
    explicit LineReader(PtyPair& pty)
        : m_reader([this, &pty] {
              while (!m_stop)
                  pty.ReadAvailable(20);
          })
    {
    }

    ~LineReader()
    {
        m_stop = true;
        m_reader.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_reader;
};

void SelectProtocol(int index)
{
    static_cast<wxChoice*>(s_frame->FindWindow(ID_PROTOCOL))->SetSelection(index);
}

// One send per iteration, timed from the call to its return (the port is closed by then).
void TimeSends(benchmark::State& state, double floorSeconds, const char* name)
{
    double worst = 0;
    wxChoice* delay = MainFrameTestAccess::Delay(*s_frame);
    bool split = true;
    for (auto _ : state)
    {
        // A new delay and PS mode every time make every PIRA send carry all four lines.
        split = !split;
        delay->SetSelection(split ? 2 : 4);
        const auto start = std::chrono::steady_clock::now();
        s_frame->SendRds("RADIO ONE", kRadioText, split);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds);
    }
    state.counters["floor_ms"] = floorSeconds * 1000;
    state.counters["worst_ratio"] = worst / floorSeconds;
    s_worst[name] = worst;
}

void PcsElectronicsSend(benchmark::State& state)
{
    SelectProtocol(0);
    TimeSends(state, kPcsFloorSeconds, "PcsElectronicsSend");
}
BENCHMARK(PcsElectronicsSend)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kSends);

void FourLinePiraSend(benchmark::State& state)
{
    SelectProtocol(1);
    TimeSends(state, kPiraFloorSeconds, "FourLinePiraSend");
}
BENCHMARK(FourLinePiraSend)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kSends);

void UecpSend(benchmark::State& state)
{
    SelectProtocol(2);
    TimeSends(state, UecpFloorSeconds(), "UecpSend");
}
BENCHMARK(UecpSend)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kSends);

// Prints the usual table, then each send's mean time against its floor.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With repetitions, the median replaces the single runs it summarises.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                m_seconds[run.run_name.function_name] = run.GetAdjustedRealTime() / 1000.0;
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        PrintRatio("PcsElectronicsSend", "PCS-Electronics send", kPcsFloorSeconds);
        PrintRatio("FourLinePiraSend", "four-line PIRA send", kPiraFloorSeconds);
        PrintRatio("UecpSend", "UECP send", UecpFloorSeconds());
    }

private:
    void PrintRatio(const std::string& name, const char* label, double floorSeconds) const
    {
        const auto mean = m_seconds.find(name);
        const auto worst = s_worst.find(name);
        if (mean == m_seconds.end() || worst == s_worst.end())
            return;
        const double ratio = worst->second / floorSeconds;
        std::printf("%s: mean %.4f s, worst %.4f s / %.2f s floor = %.4f (target <= %.3f): %s\n",
                    label, mean->second, worst->second, floorSeconds, ratio, kTargetRatio,
                    ratio <= kTargetRatio ? "met" : "NOT met");
        std::printf("pacing %s %.5f %.5f\n", name.c_str(), worst->second, floorSeconds);
    }

    std::map<std::string, double> m_seconds;  // mean seconds per send, by benchmark
};
}

int main(int argc, char** argv)
{
    // The frame reads the settings at start: give it an empty place of its own, never the
    // user's.
    char pattern[] = "/tmp/telvio-send-bench-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    const std::string home = pattern;
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv))
    {
        std::fprintf(stderr, "cannot start the toolkit: is DISPLAY set to a running X server?\n");
        return 1;
    }
    // A logged toolkit error must not become a box that nobody closes.
    delete wxLog::SetActiveTarget(new wxLogStderr);

    int result = 1;
    if (wxTheApp->CallOnInit())
    {
        PtyPair pty;
        if (pty.IsOpen())
        {
            s_frame = new MainFrame(nullptr, wxID_ANY, "Telvio", wxDefaultPosition,
                                    wxSize(400, 369), wxDEFAULT_FRAME_STYLE);
            static_cast<wxComboBox*>(s_frame->FindWindow(ID_COM_PORT))->SetValue(pty.SlavePath());
            LineReader reader(pty);
            RatioReporter reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            result = 0;
        }
        else
        {
            std::fprintf(stderr, "cannot open a pseudo-terminal\n");
        }
        if (s_frame)
            s_frame->Destroy();
        wxTheApp->OnExit();
    }
    benchmark::Shutdown();
    wxEntryCleanup();
    std::system(("rm -rf '" + home + "'").c_str());
    return result;
}
