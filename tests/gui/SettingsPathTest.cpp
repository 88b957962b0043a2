// Where the settings file lives. The toolkit's XDG layout takes $XDG_CONFIG_HOME as it stands,
// so a relative value put the file below whatever folder the program was started from; the XDG
// rules ignore such a value.
#include <wx/config.h>
#include <wx/filename.h>

#include "engine/settings/Settings.h"
#include "support/CurrentFolder.h"
#include "support/GuiTestSupport.h"

namespace
{
using SettingsPathTest = GuiTest;

TEST_F(SettingsPathTest, RelativeConfigHomeIsIgnored)
{
    const CurrentFolder inHome(m_home.utf8_string());
    wxSetEnv("XDG_CONFIG_HOME", "relative-config");

    EXPECT_EQ(GetSettingsFilePath(), m_home + "/.config/Telvio.conf");
    ASSERT_TRUE(FlushSettings(*wxConfigBase::Get()));
    EXPECT_TRUE(wxFileName::FileExists(m_home + "/.config/Telvio.conf"));
    EXPECT_FALSE(wxFileName::Exists(m_home + "/relative-config"));
}
}
