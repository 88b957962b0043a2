// Soak: many song changes through the engine the window drives while connected (the now-playing
// monitor and the encoder link, in PIRA), to a pseudo-terminal whose master a thread reads as
// the encoder would. Each change writes the now-playing file with a strictly later modification
// time, ticks the monitor, sends the title and waits until it arrives at the port. The pauses
// between protocol lines are skipped: they change nothing about memory.
//
// Prints the resident memory (VmRSS) at start, after the first 100 changes and at the end, and
// the end's ratio to the second. Exits 1 when a change was not seen, was not sent or did not
// reach the port.
//
// Usage: soak_monitor [CHANGES]   (default 10000; bench/soak.sh runs it under valgrind)
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include <poll.h>
#include <unistd.h>

#include <wx/init.h>

#include "ResidentMemory.h"
#include "engine/encoder/EncoderLink.h"
#include "engine/feed/NowPlayingMonitor.h"
#include "support/PauseStubs.h"
#include "support/PtyPair.h"
#include "support/SongFileTimes.h"

namespace
{
// The encoder's side of the line: everything that arrives, kept until the soak finds a title.
class PortReader
{
public:
    explicit PortReader(int master)
        : m_master(master), m_thread([this] { Run(); })
    {
    }

    ~PortReader()
    {
        m_stop = true;
        m_thread.join();
    }

    // True once text has arrived (within timeoutMs); drops everything up to its end.
    bool WaitFor(const std::string& text, int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const bool found = m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
            return m_received.find(text) != std::string::npos;
        });
        if (found)
            m_received.erase(0, m_received.find(text) + text.size());
        return found;
    }

private:
    void Run()
    {
        char chunk[4096];
        while (!m_stop)
        {
            pollfd fd{m_master, POLLIN, 0};
            if (poll(&fd, 1, 50) <= 0)
                continue;
            const ssize_t count = read(m_master, chunk, sizeof chunk);
            if (count <= 0)
                continue;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_received.append(chunk, static_cast<size_t>(count));
            }
            m_arrived.notify_one();
        }
    }

    const int m_master;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::string m_received;
    std::thread m_thread;
};

bool WriteSong(const std::string& path, const std::string& title, long long milliseconds)
{
    {
        std::ofstream file(path, std::ios::trunc);
        file << title << "\n";
        if (!file)
            return false;
    }
    return SetSongTime(path, milliseconds);
}
}

int main(int argc, char** argv)
{
    const int changes = argc > 1 ? std::atoi(argv[1]) : 10000;
    wxInitializer toolkit;
    if (!toolkit.IsOk() || changes < 100)
    {
        std::fprintf(stderr, "usage: soak_monitor [CHANGES >= 100]\n");
        return 2;
    }
    char pattern[] = "/tmp/telvio-soak-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    const std::string songFile = std::string(pattern) + "/CurrentSong.txt";
    SetPauseFunction(SkipPause);

    PtyPair pty;
    if (!pty.IsOpen())
    {
        std::fprintf(stderr, "cannot open a pseudo-terminal\n");
        return 1;
    }
    int failures = 0;
    long afterFirst100 = 0;
    const long atStart = ResidentKibibytes();
    {
        PortReader reader(pty.MasterFd());
        NowPlayingMonitor monitor;
        monitor.SetPath(wxString::FromUTF8(songFile));
        EncoderLink link;
        link.SetPortName(wxString::FromUTF8(pty.SlavePath()));
        link.SetProtocol(EncoderProtocol::Pira);

        for (int change = 1; change <= changes; ++change)
        {
            const std::string title = "Soak song " + std::to_string(change);
            if (!WriteSong(songFile, title, change))
            {
                std::fprintf(stderr, "cannot write %s\n", songFile.c_str());
                return 1;
            }
            const std::optional<wxString> seen = monitor.CheckForNewTitle("Static");
            if (!seen || seen->utf8_string() != title)
            {
                std::fprintf(stderr, "change %d: the monitor did not hand out the title\n", change);
                ++failures;
                continue;
            }
            const SendOutcome outcome = link.Send("TELVIO", *seen);
            // The line ends after the title, so "song 1" is not taken for "song 10".
            if (outcome != SendOutcome::Sent || !reader.WaitFor(title + "\r", 5000))
            {
                std::fprintf(stderr, "change %d: the title did not reach the port\n", change);
                ++failures;
            }
            if (change == 100)
                afterFirst100 = ResidentKibibytes();
        }
    }
    const long atEnd = ResidentKibibytes();
    std::remove(songFile.c_str());
    rmdir(pattern);

    std::printf("changes: %d, not on the port: %d\n", changes, failures);
    std::printf("VmRSS start: %ld kB\n", atStart);
    std::printf("VmRSS after 100 changes: %ld kB\n", afterFirst100);
    std::printf("VmRSS end: %ld kB\n", atEnd);
    std::printf("end / after 100: %.4f (target <= 1.05)\n",
                static_cast<double>(atEnd) / static_cast<double>(afterFirst100));
    return failures == 0 ? 0 : 1;
}
