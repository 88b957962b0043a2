// How soon a new title reaches the encoder: from the playout program starting to write the
// now-playing file to the first byte on the port, through the real window connected to a
// pseudo-terminal. The window runs its own event loop meanwhile, as in the program. Measured
// for the window as connected (poll and watch) and, as the anchor, for the poll alone.
// Prints "median_ms worst_ms" for each, one line each: "watch ..." and "poll ...".
//
// Usage: song_latency_bench [CHANGES]   (needs an X display; bench/run-all.sh starts Xvfb)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/radiobut.h>

#include "BenchApp.h"
#include "support/GuiTestSupport.h"
#include "support/PauseStubs.h"
#include "support/PtyPair.h"
#include "ui/MainFrame.h"

namespace
{
using Clock = std::chrono::steady_clock;

// The first byte after each change, read as the encoder reads its line.
class FirstByteReader
{
public:
    explicit FirstByteReader(PtyPair& pty)
        : m_thread([this, &pty] {
              while (!m_stop)
              {
                  if (pty.ReadExactly(1, 50).empty())
                      continue;
                  const Clock::time_point now = Clock::now();
                  if (!m_seen)
                  {
                      m_at = now;
                      m_seen = true;
                      wxWakeUpIdle();
                  }
                  pty.ReadAvailable(5);
              }
          })
    {
    }

    ~FirstByteReader()
    {
        m_stop = true;
        m_thread.join();
    }

    void Expect() { m_seen = false; }
    bool Seen() const { return m_seen; }
    Clock::time_point At() const { return m_at; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_seen{true};
    Clock::time_point m_at;
    std::thread m_thread;
};

void WriteSong(const std::string& path, const std::string& title)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || write(fd, title.data(), title.size()) < 0 || close(fd) != 0)
        std::abort();
}

// Runs the window's event loop until the condition holds or the time is up.
void RunLoopUntil(wxGUIEventLoop& loop, const std::function<bool()>& done, int timeoutMs)
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done() && Clock::now() < end)
    {
        if (!loop.Pending())
            loop.DispatchTimeout(10);
        else
            loop.Dispatch();
    }
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Writes the file `changes` times at random moments and times each one to the port.
std::vector<double> MeasureChanges(wxGUIEventLoop& loop, FirstByteReader& reader,
                                   const std::string& path, int changes, const char* tag)
{
    std::mt19937 random(42);
    std::uniform_int_distribution<int> gapMs(100, 400);
    std::vector<double> latencies;
    for (int i = 0; i < changes; ++i)
    {
        // The writer is another program: it writes while the window idles in its loop.
        RunLoopUntil(loop, [] { return false; }, gapMs(random));
        reader.Expect();
        const Clock::time_point start = Clock::now();
        std::thread writer(WriteSong, path, std::string(tag) + " song " + std::to_string(i) + "\n");
        RunLoopUntil(loop, [&reader] { return reader.Seen(); }, 3000);
        writer.join();
        if (!reader.Seen())
        {
            std::fprintf(stderr, "change %d never reached the port\n", i);
            continue;
        }
        latencies.push_back(std::chrono::duration<double, std::milli>(reader.At() - start).count());
    }
    return latencies;
}

void Report(const char* name, const std::vector<double>& latencies)
{
    if (latencies.empty())
    {
        std::printf("%s - -\n", name);
        return;
    }
    std::printf("%s %.2f %.2f\n", name, Median(latencies),
                *std::max_element(latencies.begin(), latencies.end()));
}
}

int main(int argc, char** argv)
{
    const int changes = argc > 1 ? std::atoi(argv[1]) : 40;
    char pattern[] = "/tmp/telvio-song-bench-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    const std::string home = pattern;
    const std::string songDir = home + "/aircue";
    std::system(("mkdir -p '" + home + "/.config/Melvank' '" + songDir + "'").c_str());
    std::FILE* host = std::fopen((home + "/.config/Melvank/Aircue.conf").c_str(), "w");
    std::fprintf(host, "WorkingDir=%s\n", songDir.c_str());
    std::fclose(host);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    const std::string songFile = songDir + "/CurrentSong.txt";

    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "cannot start the toolkit: is DISPLAY set to a running X server?\n");
        return 1;
    }
    delete wxLog::SetActiveTarget(new wxLogStderr);
    // The pauses after the bytes do not change when the first byte goes out.
    SetPauseFunction(SkipPause);

    int result = 1;
    PtyPair pty;
    if (pty.IsOpen())
    {
        MainFrame* frame = new MainFrame(nullptr, wxID_ANY, "Telvio", wxDefaultPosition,
                                         wxSize(400, 369), wxDEFAULT_FRAME_STYLE,
                                         static_cast<BenchApp*>(wxTheApp)->MakeFrameSetup());
        static_cast<wxComboBox*>(frame->FindWindow(ID_COM_PORT))->SetValue(pty.SlavePath());
        static_cast<wxCheckBox*>(frame->FindWindow(ID_SEND_CURRENT))->SetValue(true);
        static_cast<wxRadioButton*>(frame->FindWindow(ID_SEND_TO_PS))->SetValue(true);
        WriteSong(songFile, "First song\n");

        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        FirstByteReader reader(pty);

        // The window connected: the poll and the watch.
        wxCommandEvent connect(wxEVT_BUTTON, ID_CONNECT);
        connect.SetEventObject(frame->FindWindow(ID_CONNECT));
        frame->FindWindow(ID_CONNECT)->GetEventHandler()->ProcessEvent(connect);
        RunLoopUntil(loop, [] { return false; }, 1000);
        Report("watch", MeasureChanges(loop, reader, songFile, changes, "Watched"));

        // The anchor: the same window polling alone, as before the watch.
        frame->FindWindow(ID_CONNECT)->GetEventHandler()->ProcessEvent(connect);
        frame->FindWindow(ID_CONNECT)->GetEventHandler()->ProcessEvent(connect);
        MainFrameTestAccess::StopWatch(*frame);
        RunLoopUntil(loop, [] { return false; }, 1000);
        Report("poll", MeasureChanges(loop, reader, songFile, changes, "Polled"));

        frame->Destroy();
        result = 0;
    }
    else
    {
        std::fprintf(stderr, "cannot open a pseudo-terminal\n");
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    std::system(("rm -rf '" + home + "'").c_str());
    return result;
}
