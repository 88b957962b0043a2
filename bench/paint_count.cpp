// How often the program's window draws in its first seconds: the real start-up (App::OnInit,
// settings, the window shown), with a paint counter beside it. Prints "PASSES PAINTS".
// Usage: paint_count [WATCH_MS]   (the now-playing host must be installed, as for the program)
#include <cstdlib>

#include "PaintCounter.h"
#include "app/App.h"

namespace
{
int s_watchMs = 2000;

class CountingApp : public App
{
public:
    bool OnInit() override
    {
        if (!App::OnInit())
            return false;
        m_counter = new PaintCounter(s_watchMs);
        return true;
    }

    int OnExit() override
    {
        delete m_counter;
        return App::OnExit();
    }

private:
    PaintCounter* m_counter = nullptr;
};
}

// The program's App already declares wxGetApp(), so the entry point is spelled out.
int main(int argc, char** argv)
{
    // The program's own command line refuses words it does not know: the watch time is taken
    // off before the program sees it.
    if (argc > 1)
    {
        s_watchMs = std::atoi(argv[1]);
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    wxApp::SetInstance(new CountingApp);
    return wxEntry(argc, argv);
}
