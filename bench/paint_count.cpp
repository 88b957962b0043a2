// How often the program's window draws in its first seconds: the real start-up (App::OnInit,
// settings, the window shown), with a paint counter beside it. Prints "PASSES PAINTS".
// Usage: paint_count [WATCH_MS]   (the now-playing host must be installed, as for the program)
#include <cstdlib>

#include "PaintCounter.h"
#include "app/App.h"

namespace
{
class CountingApp : public App
{
public:
    bool OnInit() override
    {
        if (!App::OnInit())
            return false;
        m_counter = new PaintCounter(argc > 1 ? std::atoi(argv[1].c_str()) : 2000);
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
    wxApp::SetInstance(new CountingApp);
    return wxEntry(argc, argv);
}
