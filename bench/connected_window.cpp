// The program's window as a station runs it: the real start-up (App::OnInit, settings, the
// window shown), then "Connect" pressed once the loop runs, so the settings' port is fed from
// the now-playing file until the process is ended. bench/service_compare runs it beside the
// service to compare what each costs while connected.
// Usage: connected_window   (settings from Telvio.conf; needs an X display)
#include <wx/button.h>

#include "app/App.h"
#include "ui/ControlIds.h"

namespace
{
class ConnectedApp : public App
{
public:
    bool OnInit() override
    {
        if (!App::OnInit())
            return false;
        CallAfter([this] { PressConnect(); });
        return true;
    }

private:
    void PressConnect()
    {
        wxWindow* frame = GetTopWindow();
        wxWindow* connect = frame ? frame->FindWindow(ID_CONNECT) : nullptr;
        if (!connect)
        {
            std::fputs("connected_window: no Connect button\n", stderr);
            ExitMainLoop();
            return;
        }
        wxCommandEvent press(wxEVT_BUTTON, ID_CONNECT);
        press.SetEventObject(connect);
        connect->GetEventHandler()->ProcessEvent(press);
    }
};
}

// The program's App already declares wxGetApp(), so the entry point is spelled out.
int main(int argc, char** argv)
{
    wxApp::SetInstance(new ConnectedApp);
    return wxEntry(argc, argv);
}
