#include "support/GuiTestSupport.h"

#include "app/App.h"
#include "engine/settings/ApplicationIdentity.h"

#include <cstdlib>

#include <dlfcn.h>

#include <wx/config.h>
#include <wx/evtloop.h>
#include <wx/ffile.h>
#include <wx/filename.h>

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    const wxLongLong deadline = wxGetLocalTimeMillis() + timeoutMs;
    while (!condition())
    {
        if (wxGetLocalTimeMillis() > deadline)
            return false;
        wxYield();
        wxMilliSleep(5);
    }
    return true;
}

void ProcessEventsAndIdle()
{
    wxTheApp->ProcessPendingEvents();
    for (wxWindow* window : wxTopLevelWindows)
        window->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    wxYield();
}

void ClickButton(wxWindow* top, int id)
{
    wxWindow* button = top->FindWindow(id);
    ASSERT_NE(button, nullptr) << "no window with id " << id;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
    // The buttons' work runs once their event has returned, as the next thing the loop does.
    wxTheApp->ProcessPendingEvents();
}

void ChooseMenu(wxFrame* frame, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
}

void ActivateMenuItem(wxMenuItem* item)
{
    using ActivateFunction = int (*)(GtkWidget*);
    const auto activate =
        reinterpret_cast<ActivateFunction>(dlsym(RTLD_DEFAULT, "gtk_widget_activate"));
    ASSERT_NE(activate, nullptr);
    activate(item->GetMenuItem());
}

void GuiTest::SetUp()
{
    ASSERT_TRUE(m_homeFolder.IsOk());
    m_home = m_homeFolder.Path();
    m_configHome = m_home + "/.config";
    wxSetEnv("HOME", m_home);
    wxSetEnv("XDG_CONFIG_HOME", m_configHome);
    wxSetEnv("XDG_CONFIG_DIRS", m_home + "/xdg");
    // The one-instance lock of a start lives here: each test (and a death test's child, which
    // runs the test again) has its own, apart from a Telvio the machine runs.
    wxFileName::Mkdir(m_home + "/run", 0700);
    wxSetEnv("XDG_RUNTIME_DIR", m_home + "/run");

    // The settings object is created on first use from the names and folders above.
    delete wxConfigBase::Set(nullptr);
    SetApplicationIdentity(*wxTheApp);
}

void GuiTest::TearDown()
{
    for (wxWindow* window : wxTopLevelWindows)
        window->Destroy();
    WaitFor([] { return wxTopLevelWindows.empty(); }, 2000);
    delete wxConfigBase::Set(nullptr);
}

MainFrame* GuiTest::CreateMainFrame(bool show)
{
    // As the start does: the store and the host as they are now, with this run's command line.
    wxGetApp().SetRunConfiguration(
        MakeRunConfiguration(*wxConfigBase::Get(), wxGetApp().GetCommandLine()));
    MainFrame* frame = new MainFrame(nullptr, wxID_ANY, "Telvio", wxDefaultPosition,
                                     wxSize(400, 369), wxDEFAULT_FRAME_STYLE,
                                     wxGetApp().MakeFrameSetup());
    if (show)
    {
        frame->Show(true);
        WaitFor([frame] { return frame->IsShownOnScreen(); }, 2000);
    }
    ProcessEventsAndIdle();
    return frame;
}

void GuiTest::InstallHost(const wxString& workingDir)
{
    const wxString folder = m_configHome + "/Melvank";
    wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
    wxFFile file(folder + "/Aircue.conf", "w");
    file.Write("WorkingDir=" + workingDir + "\n");
}
