// File, Character set: the set the texts go out in, chosen in the window, in force at once and
// stored in the settings file at once.
#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/filename.h>

#include "support/GuiTestSupport.h"

namespace
{
class CharsetMenuTest : public GuiTest
{
protected:
    wxString SettingsPath() const { return m_configHome + "/Telvio.conf"; }

    void WriteSettingsFile(const char* contents)
    {
        ASSERT_TRUE(wxFileName::Mkdir(m_configHome, 0700, wxPATH_MKDIR_FULL));
        wxFFile file(SettingsPath(), "w");
        ASSERT_TRUE(file.IsOpened());
        ASSERT_TRUE(file.Write(contents));
    }

    // "charset" as the file on disk holds it; empty when absent.
    wxString StoredCharset() const
    {
        if (!wxFileName::FileExists(SettingsPath()))
            return wxString();
        wxFileConfig stored(wxEmptyString, wxEmptyString, SettingsPath(), wxEmptyString,
                            wxCONFIG_USE_LOCAL_FILE);
        return stored.Read("charset", wxString());
    }

    static TextCharset InForce(const MainFrame& frame)
    {
        return MainFrameTestAccess::Station(frame).GetLinkSettings().charset;
    }
};

TEST_F(CharsetMenuTest, FileMenuOffersBothSetsWithTheOneInForceMarked)
{
    ASSERT_NO_FATAL_FAILURE(WriteSettingsFile("ps=RADIO\n"));
    MainFrame* frame = CreateMainFrame();
    wxMenuBar* bar = frame->GetMenuBar();
    wxMenu* file = bar->GetMenu(bar->FindMenu("&File"));
    wxMenuItem* submenu = file->FindItem(ID_CHARSET_MENU);
    ASSERT_NE(submenu, nullptr);
    ASSERT_TRUE(submenu->IsSubMenu());
    EXPECT_EQ(submenu->GetItemLabel(), "&Character set");

    wxMenu* sets = submenu->GetSubMenu();
    ASSERT_EQ(sets->GetMenuItemCount(), 2u);
    EXPECT_EQ(sets->FindItemByPosition(0)->GetId(), ID_CHARSET_RDS);
    EXPECT_EQ(sets->FindItemByPosition(1)->GetId(), ID_CHARSET_LATIN1);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(sets->FindItemByPosition(i)->GetKind(), wxITEM_RADIO);
    // A file without the key is an older installation's: ISO-8859-1, as it always sent.
    EXPECT_EQ(InForce(*frame), TextCharset::Latin1);
    EXPECT_TRUE(sets->IsChecked(ID_CHARSET_LATIN1));
    EXPECT_FALSE(sets->IsChecked(ID_CHARSET_RDS));
}

TEST_F(CharsetMenuTest, ChoosingTakesEffectAtOnceAndIsStoredWithEveryOtherLineKept)
{
    ASSERT_NO_FATAL_FAILURE(WriteSettingsFile("ps=RADIO\n# the studio\ncharset=latin1\n"));
    MainFrame* frame = CreateMainFrame();
    wxMenuBar* bar = frame->GetMenuBar();

    ActivateMenuItem(bar->FindItem(ID_CHARSET_RDS));
    ProcessEventsAndIdle();
    EXPECT_EQ(InForce(*frame), TextCharset::Rds);
    EXPECT_EQ(StoredCharset(), "rds");
    EXPECT_TRUE(bar->IsChecked(ID_CHARSET_RDS));
    wxString contents;
    ASSERT_TRUE(wxFFile(SettingsPath()).ReadAll(&contents));
    EXPECT_EQ(contents, "ps=RADIO\n# the studio\ncharset=rds\n");

    // Save Settings later keeps the choice: the store in memory took it too.
    ShownMessage saved;
    wxTEST_DIALOG(ChooseMenu(frame, wxID_SAVE), ExpectMessageBox(saved));
    EXPECT_EQ(saved.message, "Configuration saved");
    EXPECT_EQ(StoredCharset(), "rds");

    ActivateMenuItem(bar->FindItem(ID_CHARSET_LATIN1));
    ProcessEventsAndIdle();
    EXPECT_EQ(InForce(*frame), TextCharset::Latin1);
    EXPECT_EQ(StoredCharset(), "latin1");
    EXPECT_TRUE(bar->IsChecked(ID_CHARSET_LATIN1));
}
}
