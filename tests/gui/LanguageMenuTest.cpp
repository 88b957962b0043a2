// The Language menu as the frame builds it from the packs beside the executable, and what
// choosing one of its items does.
#include <sys/stat.h>

#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/weakref.h>

#include "app/App.h"
#include "support/GuiTestSupport.h"

namespace
{
const char kAskText[] = "The change of language will take effect the next time you start the "
                        "application\nDo you want to exit now?";

// Left in {dir}/Lang by this fixture only, so that a folder a crashed run left behind can be
// told from one that something else put there.
const char kMarker[] = ".made-by-language-menu-test";

class LanguageMenuTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_lang = wxFileName(GetExecutablePath()).GetPath(wxPATH_GET_VOLUME) + "/Lang";
        if (wxFileName::FileExists(m_lang + "/" + kMarker))
            wxFileName::Rmdir(m_lang, wxPATH_RMDIR_RECURSIVE);
        ASSERT_FALSE(wxFileName::DirExists(m_lang))
            << m_lang << " was not made by this test and would change the menu";
    }

    void TearDown() override
    {
        wxGetApp().SetLanguage(wxLANGUAGE_UNKNOWN);
        GuiTest::TearDown();
        if (m_madeLang)
            wxFileName::Rmdir(m_lang, wxPATH_RMDIR_RECURSIVE);
    }

    void AddPack(const wxString& canonical)
    {
        const wxString folder = m_lang + "/" + canonical;
        if (!m_madeLang)
        {
            ASSERT_TRUE(wxFileName::Mkdir(m_lang, 0755, wxPATH_MKDIR_FULL));
            m_madeLang = true;
            wxFFile(m_lang + "/" + kMarker, "w");
        }
        ASSERT_TRUE(wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL));
        for (const char* name : {"/messages.mo", "/wxstd.mo"})
            ASSERT_TRUE(wxFFile(folder + name, "w").IsOpened());
    }

    static wxMenu* LanguageMenu(MainFrame* frame)
    {
        wxMenuBar* bar = frame->GetMenuBar();
        return bar->GetMenu(bar->FindMenu("&Language"));
    }

    // "lang" as the settings file on disk holds it; -1 when absent.
    long StoredLanguage() const
    {
        const wxString path = m_configHome + "/Telvio.conf";
        if (!wxFileName::FileExists(path))
            return -1;
        wxFileConfig stored(wxEmptyString, wxEmptyString, path, wxEmptyString,
                            wxCONFIG_USE_LOCAL_FILE);
        return stored.ReadLong("lang", -1);
    }

    // Which item to click so that the click really moves the mark: GTK reports no click on the
    // item that is marked already.
    static size_t UnmarkedItem(wxMenu* menu)
    {
        return menu->FindItemByPosition(0)->IsChecked() ? 1 : 0;
    }

    static void ExpectAsked(const ShownMessage& shown)
    {
        EXPECT_TRUE(shown.shown);
        EXPECT_EQ(shown.message, kAskText);
        EXPECT_EQ(shown.caption, "Telvio");
        EXPECT_EQ(shown.style & (wxYES_NO | wxICON_MASK), wxYES_NO | wxICON_QUESTION);
    }

    wxString m_lang;
    bool m_madeLang = false;
};

TEST_F(LanguageMenuTest, WithoutPacksOnlyEnglishBetweenFileAndHelp)
{
    MainFrame* frame = CreateMainFrame();
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 3u);
    EXPECT_EQ(bar->GetMenuLabel(1), "&Language");

    wxMenu* menu = bar->GetMenu(1);
    ASSERT_EQ(menu->GetMenuItemCount(), 1u);
    wxMenuItem* item = menu->FindItemByPosition(0);
    EXPECT_EQ(item->GetId(), ID_LANGUAGE_FIRST);
    EXPECT_EQ(item->GetItemLabel(), "English");
    EXPECT_EQ(item->GetKind(), wxITEM_RADIO);
    EXPECT_TRUE(item->GetHelp().empty());
    EXPECT_TRUE(item->IsChecked());

    const wxArrayInt& ids = MainFrameTestAccess::LanguageIds(*frame);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0], wxLANGUAGE_ENGLISH);
}

TEST_F(LanguageMenuTest, MarkMovesToTheLanguageInForce)
{
    ASSERT_NO_FATAL_FAILURE(AddPack("es"));
    wxGetApp().SetLanguage(wxLANGUAGE_ENGLISH);
    MainFrame* frame = CreateMainFrame();

    wxMenu* menu = LanguageMenu(frame);
    ASSERT_EQ(menu->GetMenuItemCount(), 2u);
    EXPECT_EQ(menu->GetLabel(ID_LANGUAGE_FIRST), "Spanish");
    EXPECT_EQ(menu->GetLabel(ID_LANGUAGE_FIRST + 1), "English");
    EXPECT_FALSE(menu->IsChecked(ID_LANGUAGE_FIRST));
    EXPECT_TRUE(menu->IsChecked(ID_LANGUAGE_FIRST + 1));

    const wxArrayInt& ids = MainFrameTestAccess::LanguageIds(*frame);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], wxLANGUAGE_SPANISH);
    EXPECT_EQ(ids[1], wxLANGUAGE_ENGLISH);
}

// A stored language whose pack is gone: no item matches, the toolkit's mark on the first stays.
TEST_F(LanguageMenuTest, LanguageNotListedLeavesFirstItemMarked)
{
    ASSERT_NO_FATAL_FAILURE(AddPack("es"));
    wxGetApp().SetLanguage(wxLANGUAGE_FRENCH);
    MainFrame* frame = CreateMainFrame();

    wxMenu* menu = LanguageMenu(frame);
    ASSERT_EQ(menu->GetMenuItemCount(), 2u);
    EXPECT_TRUE(menu->IsChecked(ID_LANGUAGE_FIRST));
    EXPECT_FALSE(menu->IsChecked(ID_LANGUAGE_FIRST + 1));
}

TEST_F(LanguageMenuTest, ChoosingStoresAtOnceAndNoKeepsTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(AddPack("es"));
    MainFrame* frame = CreateMainFrame();
    wxMenu* menu = LanguageMenu(frame);
    ASSERT_EQ(menu->GetMenuItemCount(), 2u);
    const size_t chosen = UnmarkedItem(menu);
    const int chosenId = ID_LANGUAGE_FIRST + static_cast<int>(chosen);
    const int otherId = chosen == 0 ? ID_LANGUAGE_FIRST + 1 : ID_LANGUAGE_FIRST;

    ShownMessage shown;
    wxTEST_DIALOG(ActivateMenuItem(menu->FindItemByPosition(chosen)),
                  ExpectMessageBox(shown, wxID_NO));

    ExpectAsked(shown);
    EXPECT_EQ(StoredLanguage(), MainFrameTestAccess::LanguageIds(*frame)[chosen]);
    ProcessEventsAndIdle();
    EXPECT_FALSE(frame->IsBeingDeleted());
    EXPECT_TRUE(frame->IsShown());
    EXPECT_TRUE(menu->IsChecked(chosenId));
    EXPECT_FALSE(menu->IsChecked(otherId));
}

TEST_F(LanguageMenuTest, YesClosesTheWindowAfterStoring)
{
    ASSERT_NO_FATAL_FAILURE(AddPack("es"));
    MainFrame* frame = CreateMainFrame();
    wxWeakRef<wxFrame> alive(frame);
    wxMenu* menu = LanguageMenu(frame);
    ASSERT_EQ(menu->GetMenuItemCount(), 2u);
    const size_t chosen = UnmarkedItem(menu);

    ShownMessage shown;
    wxTEST_DIALOG(ActivateMenuItem(menu->FindItemByPosition(chosen)),
                  ExpectMessageBox(shown, wxID_YES));

    ExpectAsked(shown);
    EXPECT_EQ(StoredLanguage(), MainFrameTestAccess::LanguageIds(*frame)[chosen]);
    EXPECT_TRUE(WaitFor([&alive] { return !alive; }, 2000)) << "the frame was not destroyed";
}

// A choice used to save the program's store, which after a start that could not read the file
// held nothing: the file was replaced by one holding only "lang". A FIFO cannot be read even by
// root; the unit tests check a mode 000 file as another user.
TEST_F(LanguageMenuTest, FileThatCannotBeReadIsKeptAndNotSavedIsShown)
{
    ASSERT_NO_FATAL_FAILURE(AddPack("es"));
    const wxString path = m_configHome + "/Telvio.conf";
    ASSERT_TRUE(wxFileName::Mkdir(m_configHome, 0700, wxPATH_MKDIR_FULL));
    ASSERT_EQ(mkfifo(path.fn_str(), 0600), 0);
    MainFrame* frame = CreateMainFrame();
    wxMenu* menu = LanguageMenu(frame);
    ASSERT_EQ(menu->GetMenuItemCount(), 2u);

    // The question to exit would be a second box, and fail the test.
    ShownMessage shown;
    wxTEST_DIALOG(ActivateMenuItem(menu->FindItemByPosition(UnmarkedItem(menu))),
                  ExpectMessageBox(shown, wxID_OK));

    EXPECT_TRUE(shown.shown);
    EXPECT_EQ(shown.message, "The settings could not be saved. Check that the configuration "
                             "folder can be written to.");
    EXPECT_EQ(shown.style & wxICON_MASK, wxICON_ERROR);
    EXPECT_TRUE(wxFileName::Exists(path, wxFILE_EXISTS_FIFO | wxFILE_EXISTS_NO_FOLLOW));
    EXPECT_TRUE(frame->IsShown());
}

// Only 151 identifiers reach the handler; items past them are shown but do nothing.
TEST_F(LanguageMenuTest, ItemsPastTheIdRangeDoNothing)
{
    const int packs = ID_LANGUAGE_LAST - ID_LANGUAGE_FIRST + 1;
    int made = 0;
    for (int language = wxLANGUAGE_UNKNOWN + 1; made < packs; ++language)
    {
        const wxLanguageInfo* info = wxLocale::GetLanguageInfo(language);
        ASSERT_NE(language, wxLANGUAGE_USER_DEFINED) << "the table has too few languages";
        if (!info || info->CanonicalName == "en")
            continue;
        ASSERT_NO_FATAL_FAILURE(AddPack(info->CanonicalName));
        ++made;
    }
    MainFrame* frame = CreateMainFrame();
    wxMenu* menu = LanguageMenu(frame);
    ASSERT_EQ(menu->GetMenuItemCount(), static_cast<size_t>(packs + 1));
    EXPECT_EQ(menu->GetLabel(ID_LANGUAGE_LAST + 1), "English");

    ChooseMenu(frame, ID_LANGUAGE_LAST + 1);  // an unexpected box would fail the test
    EXPECT_EQ(StoredLanguage(), -1);

    ShownMessage shown;
    wxTEST_DIALOG(ChooseMenu(frame, ID_LANGUAGE_LAST), ExpectMessageBox(shown, wxID_NO));
    ExpectAsked(shown);
    EXPECT_EQ(StoredLanguage(), MainFrameTestAccess::LanguageIds(*frame)[packs - 1]);
}
}
