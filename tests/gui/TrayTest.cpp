// Hiding the window to the notification area and bringing it back, against a real notification
// area (Debian's trayer) on the test's X display; and the minimise fallback where none exists.
#include <dlfcn.h>

#include <cstring>
#include <string>
#include <vector>

#include <wx/config.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/weakref.h>

#include "engine/platform/Pause.h"
#include "support/BackgroundProgram.h"
#include "support/GuiControls.h"
#include "support/GuiTestSupport.h"
#include "support/PauseStubs.h"
#include "support/PtyPair.h"

namespace
{
// The toolkit keeps the icon's GTK objects to itself; the tests look at them through GTK's own
// exported functions, found in the already loaded library.
template <typename Function>
Function Gtk(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

struct GListNode
{
    void* data;
    GListNode* next;
    GListNode* prev;
};

// The icon as GTK shows it in a notification area: a window of its own; null when no icon is up.
void* FindTrayIconWindow()
{
    const auto listToplevels = Gtk<GListNode* (*)()>("gtk_window_list_toplevels");
    const auto typeName = Gtk<const char* (*)(void*)>("g_type_name_from_instance");
    const auto freeList = Gtk<void (*)(GListNode*)>("g_list_free");
    if (!listToplevels || !typeName || !freeList)
        return nullptr;
    void* found = nullptr;
    GListNode* windows = listToplevels();
    for (GListNode* node = windows; node; node = node->next)
        if (std::strcmp(typeName(node->data), "GtkTrayIcon") == 0)
            found = node->data;
    freeList(windows);
    return found;
}

wxString TooltipOf(void* trayWindow)
{
    const auto getTooltip = Gtk<char* (*)(void*)>("gtk_widget_get_tooltip_text");
    const auto freeText = Gtk<void (*)(void*)>("g_free");
    char* text = getTooltip(trayWindow);
    const wxString tooltip = wxString::FromUTF8(text ? text : "");
    freeText(text);
    return tooltip;
}

// True once the notification area has taken the icon in.
bool IsEmbedded(void* trayWindow)
{
    return Gtk<int (*)(void*)>("gtk_plug_get_embedded")(trayWindow) != 0;
}

// The middle of the icon on the screen.
wxPoint TrayIconCentre(void* trayWindow)
{
    void* window = Gtk<void* (*)(void*)>("gtk_widget_get_window")(trayWindow);
    int x = 0;
    int y = 0;
    Gtk<int (*)(void*, int*, int*)>("gdk_window_get_origin")(window, &x, &y);
    return wxPoint(x + Gtk<int (*)(void*)>("gdk_window_get_width")(window) / 2,
                   y + Gtk<int (*)(void*)>("gdk_window_get_height")(window) / 2);
}

// Closes whatever popup menu holds the grab, so that a failed test cannot hang in its loop.
void CloseOpenMenu()
{
    void* grab = Gtk<void* (*)()>("gtk_grab_get_current")();
    if (grab && std::strcmp(Gtk<const char* (*)(void*)>("g_type_name_from_instance")(grab),
                            "GtkMenu") == 0)
        Gtk<void (*)(void*)>("gtk_menu_shell_cancel")(grab);
}

// Sets the flag when GTK delivers the widget's map event.
void WatchMapEvent(wxWindow* window, bool* mapped)
{
    using MapHandler = int (*)(GtkWidget*, void*, bool*);
    const MapHandler onMap = [](GtkWidget*, void*, bool* flag)
    {
        *flag = true;
        return 0;
    };
    Gtk<unsigned long (*)(void*, const char*, MapHandler, void*, void*, int)>(
        "g_signal_connect_data")(window->GetHandle(), "map-event", onMap, mapped, nullptr, 0);
}

// The popup menu the icon's right click shows; CreatePopupMenu is the toolkit's protected hook.
struct PopupMenuAccess : TaskBarIcon
{
    static wxMenu* Create(TaskBarIcon& icon)
    {
        return (icon.*(&PopupMenuAccess::CreatePopupMenu))();
    }
};

void SendToIcon(TaskBarIcon& icon, wxEvent& event)
{
    event.SetEventObject(&icon);
    icon.ProcessEvent(event);
}

// The frame shown and really mapped. The toolkit marks a frame as shown again when its map
// event arrives, so a frame hidden before that would not stay hidden; with a window manager,
// the event also means the manager has taken the window over.
class MappedFrameTest : public GuiTest
{
protected:
    MainFrame* CreateMappedFrame()
    {
        MainFrame* frame = CreateMainFrame(false);
        m_mapped = false;
        WatchMapEvent(frame, &m_mapped);
        frame->Show(true);
        EXPECT_TRUE(WaitFor([this] { return m_mapped; })) << "the frame was never mapped";
        ProcessEventsAndIdle();
        return frame;
    }

private:
    bool m_mapped = false;
};

class TrayTest : public MappedFrameTest
{
protected:
    void SetUp() override
    {
        MappedFrameTest::SetUp();
        const std::string trayer = FindProgramOnPath("trayer");
        ASSERT_FALSE(trayer.empty()) << "trayer is not installed (the test command installs it)";
        ASSERT_TRUE(m_trayer.Start({trayer})) << "trayer could not be started";
        ASSERT_TRUE(m_trayer.KeepsRunning()) << "trayer exited at start-up";
        ASSERT_TRUE(WaitFor([] { return wxTaskBarIcon::IsAvailable(); }))
            << "trayer did not take the notification area";
    }

    void TearDown() override
    {
        MappedFrameTest::TearDown();
        m_trayer.Stop();
    }

    // The frame hidden to the tray, the icon taken in by trayer.
    MainFrame* CreateHiddenFrame()
    {
        MainFrame* frame = CreateMappedFrame();
        ChooseMenu(frame, ID_HIDE_WINDOW);
        EXPECT_TRUE(WaitFor([] {
            void* tray = FindTrayIconWindow();
            return tray && IsEmbedded(tray);
        })) << "the icon never reached the notification area";
        return frame;
    }

    BackgroundProgram m_trayer;
};

TEST_F(TrayTest, HideShowsTheIconAndHidesTheWindow)
{
    MainFrame* frame = CreateHiddenFrame();
    TaskBarIcon& icon = MainFrameTestAccess::TrayIcon(*frame);

    EXPECT_TRUE(icon.IsIconInstalled());
    EXPECT_FALSE(frame->IsShown());
    void* tray = FindTrayIconWindow();
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(TooltipOf(tray), "Telvio");
}

TEST_F(TrayTest, PopupMenuHoldsOnlyRestore)
{
    MainFrame* frame = CreateHiddenFrame();
    wxMenu* menu = PopupMenuAccess::Create(MainFrameTestAccess::TrayIcon(*frame));
    ASSERT_NE(menu, nullptr);

    EXPECT_TRUE(menu->GetTitle().empty());
    ASSERT_EQ(menu->GetMenuItemCount(), 1u);
    const wxMenuItem* item = menu->FindItemByPosition(0);
    EXPECT_EQ(item->GetId(), ID_RESTORE);
    EXPECT_EQ(item->GetItemLabel(), "&Restore");
    EXPECT_EQ(item->GetKind(), wxITEM_NORMAL);
    EXPECT_TRUE(item->GetHelp().empty());
    delete menu;  // the caller owns it, as the toolkit does after the popup
}

TEST_F(TrayTest, RestoreRemovesTheIconAndShowsTheWindowUnchanged)
{
    MainFrame* frame = CreateMappedFrame();
    wxTextCtrl* ps = FindControl<wxTextCtrl>(frame, ID_PS_TEXT);
    wxTextCtrl* rt = FindControl<wxTextCtrl>(frame, ID_RT_TEXT);
    wxCheckBox* sendCurrent = FindControl<wxCheckBox>(frame, ID_SEND_CURRENT);
    ASSERT_TRUE(ps && rt && sendCurrent);
    ps->SetValue("RADIO 1");
    rt->SetValue("Morning show");
    sendCurrent->SetValue(true);
    frame->SetStatusText("before hiding", 0);
    const wxSize size = frame->GetSize();

    ChooseMenu(frame, ID_HIDE_WINDOW);
    ASSERT_FALSE(frame->IsShown());
    TaskBarIcon& icon = MainFrameTestAccess::TrayIcon(*frame);
    wxCommandEvent restore(wxEVT_MENU, ID_RESTORE);
    SendToIcon(icon, restore);
    ProcessEventsAndIdle();

    EXPECT_FALSE(icon.IsIconInstalled());
    EXPECT_EQ(FindTrayIconWindow(), nullptr);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(ps->GetValue(), "RADIO 1");
    EXPECT_EQ(rt->GetValue(), "Morning show");
    EXPECT_TRUE(sendCurrent->GetValue());
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "before hiding");
    EXPECT_EQ(frame->GetSize(), size);

    // And the window can go to the tray again.
    ChooseMenu(frame, ID_HIDE_WINDOW);
    EXPECT_TRUE(icon.IsIconInstalled());
    EXPECT_FALSE(frame->IsShown());
}

// The whole way back with real input: a right click on the icon in trayer opens the menu, the
// keyboard chooses its item.
TEST_F(TrayTest, RightClickMenuRestoresTheWindow)
{
    const std::string xdotool = FindProgramOnPath("xdotool");
    ASSERT_FALSE(xdotool.empty()) << "xdotool is not installed (the test command installs it)";
    MainFrame* frame = CreateHiddenFrame();
    void* tray = FindTrayIconWindow();
    ASSERT_NE(tray, nullptr);
    const wxPoint centre = TrayIconCentre(tray);

    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [](wxTimerEvent&) { CloseOpenMenu(); });
    guard.StartOnce(5000);
    BackgroundProgram input;
    ASSERT_TRUE(input.Start({xdotool, "mousemove", std::to_string(centre.x),
                             std::to_string(centre.y), "click", "3", "sleep", "0.5", "key",
                             "Down", "Return"}))
        << "xdotool could not be started";

    EXPECT_TRUE(WaitFor([frame] { return frame->IsShown(); }, 8000))
        << "the icon's menu did not bring the window back";
    ProcessEventsAndIdle();
    EXPECT_FALSE(MainFrameTestAccess::TrayIcon(*frame).IsIconInstalled());
    EXPECT_EQ(FindTrayIconWindow(), nullptr);
}

// Only "Restore" brings the window back: a left click or a double click on the icon does not.
TEST_F(TrayTest, ClicksOnTheIconDoNothing)
{
    MainFrame* frame = CreateHiddenFrame();
    TaskBarIcon& icon = MainFrameTestAccess::TrayIcon(*frame);
    for (wxEventType type : {wxEVT_TASKBAR_LEFT_DOWN, wxEVT_TASKBAR_LEFT_UP,
                             wxEVT_TASKBAR_LEFT_DCLICK})
    {
        wxTaskBarIconEvent click(type, &icon);
        SendToIcon(icon, click);
    }
    ProcessEventsAndIdle();
    EXPECT_FALSE(frame->IsShown());
    EXPECT_TRUE(icon.IsIconInstalled());
}

TEST_F(TrayTest, MinimisingInstallsNoIcon)
{
    MainFrame* frame = CreateMappedFrame();
    frame->Iconize(true);
    ProcessEventsAndIdle();
    EXPECT_FALSE(MainFrameTestAccess::TrayIcon(*frame).IsIconInstalled());
    EXPECT_EQ(FindTrayIconWindow(), nullptr);
}

TEST_F(TrayTest, DestroyingTheFrameRemovesTheIcon)
{
    MainFrame* frame = CreateHiddenFrame();
    wxWeakRef<wxFrame> alive(frame);
    frame->Destroy();
    ASSERT_TRUE(WaitFor([&alive] { return !alive; }, 2000));
    EXPECT_EQ(FindTrayIconWindow(), nullptr);
}

// Hiding stops nothing: while hidden and connected, a song change still goes to the encoder.
TEST_F(TrayTest, SongChangesAreSentWhileHidden)
{
    PtyPair pty;
    ASSERT_TRUE(pty.IsOpen());
    ScopedPause noPauses;  // bytes, not pacing
    const wxString songFile = m_home + "/CurrentSong.txt";
    wxConfigBase::Get()->Write("nowplaying", songFile);

    MainFrame* frame = CreateMappedFrame();
    auto* port = FindControl<wxComboBox>(frame, ID_COM_PORT);
    auto* protocol = FindControl<wxChoice>(frame, ID_PROTOCOL);
    auto* sendCurrent = FindControl<wxCheckBox>(frame, ID_SEND_CURRENT);
    ASSERT_TRUE(port && protocol && sendCurrent);
    port->SetValue(pty.SlavePath());
    protocol->SetSelection(1);  // Pira
    sendCurrent->SetValue(true);
    ClickButton(frame, ID_CONNECT);
    wxTimer& timer = MainFrameTestAccess::Timer(*frame);
    ASSERT_TRUE(timer.IsRunning());

    ChooseMenu(frame, ID_HIDE_WINDOW);
    ASSERT_FALSE(frame->IsShown());
    ASSERT_TRUE(wxFFile(songFile, "w").Write("Hidden Song\n"));

    EXPECT_TRUE(WaitFor(
        [frame] {
            return MainFrameTestAccess::Station(*frame).GetMonitor().GetLastChange().IsValid();
        }))
        << "no timer tick while the window was hidden";
    EXPECT_NE(pty.ReadAvailable(300).find("Hidden Song"), std::string::npos);
    EXPECT_FALSE(frame->IsShown());
    EXPECT_TRUE(timer.IsRunning());
    timer.Stop();  // the pty goes before the frame
}

// Without a notification area nothing would lead back to a hidden window: it is minimised.
class NoTrayTest : public MappedFrameTest
{
protected:
    void SetUp() override
    {
        MappedFrameTest::SetUp();
        // A notification area stopped just before may take a moment to let go of the display.
        ASSERT_TRUE(WaitFor([] { return !wxTaskBarIcon::IsAvailable(); }, 2000))
            << "a notification area runs on this display";

        // Minimising needs a window manager to carry it out; twm is a small one.
        const std::string twm = FindProgramOnPath("twm");
        ASSERT_FALSE(twm.empty()) << "twm is not installed (the test command installs it)";
        const wxString config = m_home + "/twmrc";
        // Only "fixed" is sure to exist in every locale's font set: twm's default "variable"
        // needs fonts that a UTF-8 locale cannot complete from xfonts-base alone.
        wxFFile(config, "w").Write("RandomPlacement\nNoGrabServer\n"
                                   "TitleFont \"fixed\"\nMenuFont \"fixed\"\n"
                                   "IconFont \"fixed\"\nResizeFont \"fixed\"\n"
                                   "IconManagerFont \"fixed\"\n");
        ASSERT_TRUE(m_windowManager.Start({twm, "-f", config.utf8_string()}))
            << "twm could not be started";
        // Without the X core fonts twm exits at once ("unable to open fontset").
        ASSERT_TRUE(m_windowManager.KeepsRunning()) << "twm exited at start-up: are the X core "
                                                       "fonts (xfonts-base) installed?";
    }

    void TearDown() override
    {
        MappedFrameTest::TearDown();
        m_windowManager.Stop();
    }

    BackgroundProgram m_windowManager;
};

TEST_F(NoTrayTest, HideMinimisesAndInstallsNoIcon)
{
    MainFrame* frame = CreateMappedFrame();

    ChooseMenu(frame, ID_HIDE_WINDOW);
    ProcessEventsAndIdle();

    EXPECT_FALSE(MainFrameTestAccess::TrayIcon(*frame).IsIconInstalled());
    EXPECT_EQ(FindTrayIconWindow(), nullptr);
    EXPECT_TRUE(frame->IsShown());
    ASSERT_TRUE(m_windowManager.KeepsRunning(0)) << "twm is no longer running";
    EXPECT_TRUE(WaitFor([frame] { return frame->IsIconized(); })) << "the window was not minimised";
}
}
