// The box the start shows beside the window when the settings file is there but cannot be read. Each test needs a process of its own (a
// successful start sets the application's one locale), as CTest gives it.
#include <wx/config.h>
#include <wx/filename.h>

#include "app/App.h"
#include "engine/settings/Settings.h"
#include "support/GuiTestSupport.h"

namespace
{
using StartupBoxesTest = GuiTest;

// Root reads any file whatever its mode, so a folder stands in the file's place here; the
// unit tests check a mode 000 file as its unprivileged owner.
TEST_F(StartupBoxesTest, SettingsFileThatCannotBeReadIsNamedAtStart)
{
    InstallHost(m_home + "/work");
    const wxString path = GetSettingsFilePath();
    ASSERT_TRUE(wxFileName::Mkdir(path, 0700, wxPATH_MKDIR_FULL));

    bool started = false;
    ShownMessage shown;
    wxTEST_DIALOG(
        {
            started = wxGetApp().App::OnInit();
            ASSERT_TRUE(WaitFor([&] { return shown.shown; }));
        },
        ExpectMessageBox(shown));

    EXPECT_TRUE(started);
    EXPECT_NE(wxNOT_FOUND, shown.message.Find("could not be read")) << shown.message;
    EXPECT_NE(wxNOT_FOUND, shown.message.Find(path)) << shown.message;
    EXPECT_TRUE(shown.style & wxICON_WARNING);
    // The window is up beneath it, with the defaults.
    EXPECT_FALSE(wxTopLevelWindows.empty());
}
}
