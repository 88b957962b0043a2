// How long a send really blocks, against the floor its pauses and its time on the wire set:
// 183 x 10 ms for a PCS-Electronics send and 4 x 500 ms for a PIRA send that carries all four
// lines, each plus its bytes at ten bits a byte at the protocol's rate (14400 and 2400 baud), and
// for a UECP send its two frames' time on a 9600 baud line plus 20 ms each (the sender itself
// waits out the line time, so nothing more is counted for it).
// The senders run as the program runs them, through the main window's SendRds onto a
// pseudo-terminal whose master is read as an encoder reads its line; since a pseudo-terminal
// has no line speed, the port is wrapped in a line that lets its bytes leave at the rate on the
// real clock (tests/support/LineSpeedPort.h). Prints the worst send's time / floor of 20 sends
// each (target <= 1.005), and one "pacing NAME WORST_S FLOOR_S" line each for bench/run-all.sh.
//
// Needs an X display (the window is created, not shown): bench/send_pacing.sh starts Xvfb.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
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
#include "engine/platform/EncoderPortFactory.h"
#include "engine/platform/SerialPort.h"
#include "support/LineSpeedPort.h"
#include "support/PtyPair.h"
#include "ui/MainFrame.h"

namespace
{
constexpr double kPcsPausesSeconds = 183 * 0.010;
constexpr double kPiraPausesSeconds = 4 * 0.500;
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
std::map<std::string, double> s_floor;  // its floor: pauses plus time on the wire

LineSpeedPort::Record s_line;  // what went over the line, to count the time on the wire
unsigned s_baudRate = 0;       // the rate of the protocol being timed

// The time on the wire of everything recorded since the last call, ten bits a byte.
double TakeWireSeconds()
{
    std::size_t bytes = 0;
    for (const LineSpeedPort::Message& message : s_line.messages)
        bytes += message.bytes.size();
    s_line.messages.clear();
    s_line.closes.clear();
    return s_baudRate > 0 ? static_cast<double>(bytes) * 10 / s_baudRate : 0;
}

LineSpeedPort::Clock RealClock()
{
    using namespace std::chrono;
    return {[] { return duration_cast<LineSpeedPort::Time>(steady_clock::now().time_since_epoch()); },
            [](LineSpeedPort::Time at) {
                std::this_thread::sleep_until(steady_clock::time_point(
                    duration_cast<steady_clock::duration>(at)));
            }};
}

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
void TimeSends(benchmark::State& state, double pausesSeconds, const char* name)
{
    double worst = 0;
    double worstFloor = pausesSeconds;
    TakeWireSeconds();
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
        const double floorSeconds = pausesSeconds + TakeWireSeconds();
        if (seconds / floorSeconds > worst / worstFloor)
        {
            worst = seconds;
            worstFloor = floorSeconds;
        }
    }
    state.counters["floor_ms"] = worstFloor * 1000;
    state.counters["worst_ratio"] = worst / worstFloor;
    s_worst[name] = worst;
    s_floor[name] = worstFloor;
}

void PcsElectronicsSend(benchmark::State& state)
{
    SelectProtocol(0);
    s_baudRate = 14400;
    TimeSends(state, kPcsPausesSeconds, "PcsElectronicsSend");
}
BENCHMARK(PcsElectronicsSend)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kSends);

void FourLinePiraSend(benchmark::State& state)
{
    SelectProtocol(1);
    s_baudRate = 2400;
    TimeSends(state, kPiraPausesSeconds, "FourLinePiraSend");
}
BENCHMARK(FourLinePiraSend)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kSends);

void UecpSend(benchmark::State& state)
{
    SelectProtocol(2);
    s_baudRate = 0;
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
        PrintRatio("PcsElectronicsSend", "PCS-Electronics send");
        PrintRatio("FourLinePiraSend", "four-line PIRA send");
        PrintRatio("UecpSend", "UECP send");
    }

private:
    void PrintRatio(const std::string& name, const char* label) const
    {
        const auto mean = m_seconds.find(name);
        const auto worst = s_worst.find(name);
        if (mean == m_seconds.end() || worst == s_worst.end())
            return;
        const double floorSeconds = s_floor.at(name);
        const double ratio = worst->second / floorSeconds;
        std::printf("%s: mean %.4f s, worst %.4f s / %.4f s floor = %.4f (target <= %.3f): %s\n",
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
                                    wxSize(400, 369), wxDEFAULT_FRAME_STYLE,
                                    static_cast<BenchApp*>(wxTheApp)->MakeFrameSetup());
            static_cast<wxComboBox*>(s_frame->FindWindow(ID_COM_PORT))->SetValue(pty.SlavePath());
            // Every port the window opens runs at its protocol's line speed.
            SetEncoderPortMaker([](const std::string&) {
                return std::make_unique<LineSpeedPort>(RealClock(), s_line,
                                                       std::make_unique<SerialPort>());
            });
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
