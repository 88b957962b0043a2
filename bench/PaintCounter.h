#pragma once

// Counts how often a program's windows draw in the first seconds after start-up, then prints
// the counts and ends the program: "PASSES PAINTS". A pass is every paint the toolkit delivers
// before it next goes idle (one frame of drawing); paints are the single paint events.
#include <cstdio>

#include <wx/eventfilter.h>
#include <wx/timer.h>
#include <wx/wx.h>

class PaintCounter : public wxEventFilter
{
public:
    explicit PaintCounter(int watchMs)
    {
        wxEvtHandler::AddFilter(this);
        m_stop.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            std::printf("%d %d\n", m_passes, m_paints);
            std::fflush(stdout);
            wxEvtHandler::RemoveFilter(this);
            for (wxWindow* window : wxTopLevelWindows)
                window->Destroy();
            wxTheApp->ExitMainLoop();
        });
        m_stop.StartOnce(watchMs);
    }

    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_PAINT)
        {
            ++m_paints;
            // TELVIO_PAINT_TRACE=1 names each painted window, to find who draws.
            if (wxGetEnv("TELVIO_PAINT_TRACE", nullptr))
                if (wxWindow* window = wxDynamicCast(event.GetEventObject(), wxWindow))
                    std::fprintf(stderr, "paint %lu %ls %d\n",
                                 static_cast<unsigned long>(wxGetLocalTimeMillis().GetLo() % 100000),
                                 window->GetClassInfo()->GetClassName(), window->GetId());
            if (m_idleSincePaint)
                ++m_passes;
            m_idleSincePaint = false;
        }
        else if (type == wxEVT_IDLE)
        {
            m_idleSincePaint = true;
        }
        return Event_Skip;
    }

private:
    wxTimer m_stop;
    int m_passes = 0;
    int m_paints = 0;
    bool m_idleSincePaint = true;
};
