// The help viewer with the books the build makes: it opens them at their contents page, keeps
// out of the settings file, and shows nothing at all when there is no usable book.
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

#include <wx/config.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include <functional>

#include <gio/gio.h>
#include <gtk/gtk.h>

#include "app/App.h"
#include "desktop/HelpBook.h"
#include "support/GuiTestSupport.h"
#include "support/WholeFile.h"

namespace
{
wxHtmlHelpFrame* FindHelpFrame()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* frame = dynamic_cast<wxHtmlHelpFrame*>(window))
            if (!frame->IsBeingDeleted())
                return frame;
    return nullptr;
}

bool HelpFrameGone()
{
    return FindHelpFrame() == nullptr;
}

// The titles of the contents tree's top level and of the items under the first one.
wxArrayString ContentsTitles(wxHtmlHelpFrame* frame)
{
    wxArrayString titles;
    wxTreeCtrl* tree = frame->GetHelpWindow()->GetTreeCtrl();
    wxTreeItemIdValue cookie;
    const wxTreeItemId book = tree->GetFirstChild(tree->GetRootItem(), cookie);
    if (!book.IsOk())
        return titles;
    titles.Add(tree->GetItemText(book));
    wxTreeItemIdValue pageCookie;
    for (wxTreeItemId page = tree->GetFirstChild(book, pageCookie); page.IsOk();
         page = tree->GetNextChild(book, pageCookie))
        titles.Add(tree->GetItemText(page));
    return titles;
}

struct BookCase
{
    const char* book;  // under the build folder
    const char* title; // the book's title, at the top of its contents
    const char* firstTopic;
};

class HelpTest : public GuiTest
{
protected:
    void TearDown() override
    {
        if (wxHtmlHelpFrame* frame = FindHelpFrame())
            frame->Close(true);
        GuiTest::TearDown();
    }
};
}

namespace
{
// What a screen reader hears for each button of the viewer's toolbar: its tooltip's text.
void ExpectToolbarButtonsNamed(wxWindow* frame)
{
    wxToolBar* bar = nullptr;
    std::function<void(wxWindow*)> find = [&](wxWindow* window) {
        if (!bar)
            bar = wxDynamicCast(window, wxToolBar);
        for (wxWindow* child : window->GetChildren())
            find(child);
    };
    find(frame);
    ASSERT_NE(bar, nullptr);
    // The bar itself, or the handle box that holds it when it can be undocked.
    GtkWidget* widget = static_cast<GtkWidget*>(bar->GetHandle());
    if (GTK_IS_BIN(widget))
        widget = gtk_bin_get_child(GTK_BIN(widget));
    ASSERT_TRUE(GTK_IS_TOOLBAR(widget));
    GtkToolbar* toolbar = GTK_TOOLBAR(widget);
    int named = 0;
    for (size_t position = 0; position < bar->GetToolsCount(); ++position)
    {
        const wxToolBarToolBase* tool = bar->GetToolByPos(position);
        if (tool->IsSeparator())
            continue;
        GtkWidget* button = gtk_bin_get_child(GTK_BIN(gtk_toolbar_get_nth_item(toolbar, position)));
        const char* name = atk_object_get_name(gtk_widget_get_accessible(button));
        EXPECT_EQ(wxString::FromUTF8(name ? name : ""), tool->GetShortHelp()) << position;
        EXPECT_FALSE(tool->GetShortHelp().empty()) << position;
        ++named;
    }
    EXPECT_GT(named, 3);
}
}

TEST_F(HelpTest, BuiltBooksOpenAtTheirContentsPage)
{
    const BookCase cases[] = {
        {"/Telvio.htb", "Telvio Help", "The main window"},
        {"/Lang/es/Telvio.htb", "Ayuda de Telvio", "La ventana principal"},
    };
    for (const BookCase& c : cases)
    {
        SCOPED_TRACE(c.book);
        const wxString path = TestBuildDir() + c.book;
        HelpBookController help;
        ASSERT_TRUE(help.Initialize(path)) << "build the help_books target first";
        EXPECT_TRUE(help.HasBook());
        EXPECT_EQ(help.GetBookPath(), path);

        ASSERT_TRUE(help.DisplayContents());
        wxHtmlHelpFrame* frame = FindHelpFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(WaitFor([frame] { return frame->IsShownOnScreen(); }));
        EXPECT_EQ(frame, help.GetFrame());

        wxHtmlWindow* page = frame->GetHelpWindow()->GetHtmlWindow();
        EXPECT_TRUE(page->GetOpenedPage().EndsWith("Telvio.htb#zip:contents.html"))
            << page->GetOpenedPage();
        EXPECT_EQ(page->GetOpenedPageTitle(), wxString::FromUTF8(c.title));

        const wxArrayString titles = ContentsTitles(frame);
        ASSERT_GE(titles.size(), 2u);
        EXPECT_EQ(titles[0], wxString::FromUTF8(c.title));
        EXPECT_EQ(titles[1], wxString::FromUTF8(c.firstTopic));
        ExpectToolbarButtonsNamed(frame);

        frame->Close(true);
        EXPECT_TRUE(WaitFor(HelpFrameGone));
        EXPECT_EQ(help.GetFrame(), nullptr);
    }
}

// The program only names its book at start-up: reading it there cost a share of the start-up
// time. The first Help, Contents reads it, and opens it as a book read at once would be.
TEST_F(HelpTest, NamedBookIsReadAtTheFirstContents)
{
    const wxString path = TestBuildDir() + "/Telvio.htb";
    HelpBookController help;
    help.SetBook(path);
    EXPECT_EQ(help.GetBookPath(), path);
    EXPECT_EQ(help.GetHelpData()->GetBookRecArray().size(), 0u);

    ASSERT_TRUE(help.DisplayContents());
    EXPECT_EQ(help.GetHelpData()->GetBookRecArray().size(), 1u);
    EXPECT_TRUE(help.HasBook());
    ASSERT_NE(FindHelpFrame(), nullptr);
    EXPECT_GE(ContentsTitles(FindHelpFrame()).size(), 2u);

    // A second Contents reuses the book read.
    EXPECT_TRUE(help.DisplayContents());
    EXPECT_EQ(help.GetHelpData()->GetBookRecArray().size(), 1u);
}

// Regression: the toolkit's viewer stores its window layout in the application's settings
// object unless given one of its own, so closing the help wrote a [wxWindows/...] group into
// Telvio.conf, which only "Save Settings" and the Language menu may write.
TEST_F(HelpTest, ClosingTheViewerLeavesTheSettingsFileAlone)
{
    wxConfigBase* settings = wxConfigBase::Get(); // exists from start-up on, as in the program
    HelpBookController help;
    ASSERT_TRUE(help.Initialize(TestBuildDir() + "/Telvio.htb"));
    ASSERT_TRUE(help.DisplayContents());
    ASSERT_NE(FindHelpFrame(), nullptr);
    FindHelpFrame()->Close(true);
    ASSERT_TRUE(WaitFor(HelpFrameGone));

    EXPECT_FALSE(settings->HasGroup("wxWindows"));
    settings->Flush();
    EXPECT_FALSE(wxFileName::FileExists(m_configHome + "/Telvio.conf"));
}

// The program deletes its controller at shutdown. The toolkit destroys a viewer only in idle
// time, and a viewer that still pointed back at the deleted controller then wrote into it.
TEST_F(HelpTest, DeletingTheControllerDetachesAndClosesItsViewer)
{
    wxHtmlHelpWindow* viewer = nullptr;
    {
        HelpBookController help;
        ASSERT_TRUE(help.Initialize(TestBuildDir() + "/Telvio.htb"));
        ASSERT_TRUE(help.DisplayContents());
        ASSERT_NE(FindHelpFrame(), nullptr);
        viewer = FindHelpFrame()->GetHelpWindow();
    }
    // No events have run since, so the viewer is not destroyed yet.
    EXPECT_EQ(viewer->GetController(), nullptr);
    EXPECT_TRUE(WaitFor([] {
        for (wxWindow* window : wxTopLevelWindows)
            if (dynamic_cast<wxHtmlHelpFrame*>(window))
                return false;
        return true;
    }));
}

// A missing or unusable book: no box (the test application fails on any), no viewer, no crash.
TEST_F(HelpTest, WithoutAUsableBookContentsShowNothing)
{
    const wxString folder = m_home + "/books";
    wxFileName::Mkdir(folder + "/folder/Telvio.htb", 0755, wxPATH_MKDIR_FULL);
    wxFFile(folder + "/empty.htb", "w");
    wxFFile(folder + "/garbage.htb", "w").Write("this is not a zip archive\n");
    const char emptyZip[22] = {'P', 'K', 5, 6}; // the end record of an archive with no files
    wxFFile(folder + "/nobook.htb", "wb").Write(emptyZip, sizeof emptyZip);

    for (const wxString& path : {folder + "/missing/Telvio.htb", folder + "/folder/Telvio.htb",
                                 folder + "/empty.htb", folder + "/garbage.htb",
                                 folder + "/nobook.htb"})
    {
        SCOPED_TRACE(path);
        HelpBookController help;
        EXPECT_FALSE(help.Initialize(path));
        EXPECT_FALSE(help.HasBook());
        EXPECT_EQ(help.GetBookPath(), path);
        EXPECT_FALSE(help.DisplayContents());
        ProcessEventsAndIdle();
        EXPECT_EQ(FindHelpFrame(), nullptr);
    }
}

TEST_F(HelpTest, HelpContentsWithoutAControllerDoesNothing)
{
    if (wxGetApp().GetHelpController())
        GTEST_SKIP() << "an earlier test in this process started the application";
    MainFrame* frame = CreateMainFrame();

    ChooseMenu(frame, wxID_HELP);
    ProcessEventsAndIdle();

    EXPECT_EQ(FindHelpFrame(), nullptr);
    EXPECT_EQ(wxTopLevelWindows.size(), 1u);
}

namespace
{
// F1 with the window's own menu, in a run whose settings file holds the "helpviewer" key, with
// BROWSER naming a script that writes down the URL it is given.
class HelpInBrowserTest : public HelpTest
{
protected:
    void SetUp() override
    {
        HelpTest::SetUp();
        m_record = m_home + "/browser-opened";
        m_recorder = m_home + "/record-browser";
        wxFFile(m_recorder, "w").Write("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + m_record + "'\n");
        ASSERT_EQ(chmod(m_recorder.utf8_str(), 0755), 0);
        wxGetEnv("PATH", &m_path);
    }

    void TearDown() override
    {
        HelpTest::TearDown();
        wxGetApp().SetHelpController(nullptr);
        wxUnsetEnv("BROWSER");
        wxSetEnv("PATH", m_path);
    }

    MainFrame* StartWithBook(const wxString& book, const char* viewer = "browser")
    {
        wxConfigBase::Get()->Write("helpviewer", viewer);
        auto* help = new HelpBookController;
        help->SetBook(book);
        wxGetApp().SetHelpController(help);
        return CreateMainFrame();
    }

    // What the browser was given, once it has run.
    std::string OpenedUrl()
    {
        WaitFor([this] { return wxFileName::FileExists(m_record); }, 5000);
        return wxFileName::FileExists(m_record) ? ReadWholeFile(m_record.utf8_string()) : "";
    }

    void ExpectBuiltinViewerAt(const wxString& book)
    {
        wxHtmlHelpFrame* viewer = FindHelpFrame();
        ASSERT_NE(viewer, nullptr) << "no help at all";
        const wxString page = viewer->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage();
        EXPECT_TRUE(page.EndsWith(book + "#zip:contents.html")) << page;
    }

    wxString m_record;
    wxString m_recorder;
    wxString m_path;
};
}

TEST_F(HelpInBrowserTest, F1OpensTheBooksContentsPageInTheBrowser)
{
    const struct
    {
        const char* book;
        const char* page;
    } cases[] = {
        {"/Telvio.htb", "/html/contents.html"},
        {"/Lang/es/Telvio.htb", "/Lang/es/html/contents.html"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.book);
        wxRemoveFile(m_record);
        // A command that cannot start is passed over for the next.
        wxSetEnv("BROWSER", "/nonexistent/browser:" + m_recorder);
        MainFrame* frame = StartWithBook(TestBuildDir() + c.book);

        ChooseMenu(frame, wxID_HELP);
        EXPECT_EQ(OpenedUrl(), "file://" + TestBuildDir() + c.page + "\n");
        ProcessEventsAndIdle();
        EXPECT_EQ(FindHelpFrame(), nullptr) << "the built-in viewer opened as well";
        frame->Destroy();
        WaitFor([] { return wxTopLevelWindows.empty(); });
    }
}

TEST_F(HelpInBrowserTest, BuiltinOrNoKeyKeepsTheBuiltinViewer)
{
    // No screen reader is on in the tests: the session watch is never started here.
    wxSetEnv("BROWSER", m_recorder);
    MainFrame* frame = StartWithBook(TestBuildDir() + "/Telvio.htb", "builtin");
    ChooseMenu(frame, wxID_HELP);
    ExpectBuiltinViewerAt(TestBuildDir() + "/Telvio.htb");
    EXPECT_FALSE(wxFileName::FileExists(m_record));
}

// dpkg may be told to leave /usr/share/doc out: the links to the pages then lead nowhere, and
// F1 must still show the help.
TEST_F(HelpInBrowserTest, WithoutThePagesF1ShowsTheBook)
{
    const wxString folder = m_home + "/program";
    wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
    ASSERT_TRUE(wxCopyFile(TestBuildDir() + "/Telvio.htb", folder + "/Telvio.htb"));
    ASSERT_EQ(symlink("../../share/doc/telvio/html", (folder + "/html").utf8_str()), 0);
    wxSetEnv("BROWSER", m_recorder);
    MainFrame* frame = StartWithBook(folder + "/Telvio.htb");

    ChooseMenu(frame, wxID_HELP);
    ExpectBuiltinViewerAt(folder + "/Telvio.htb");
    EXPECT_FALSE(wxFileName::FileExists(m_record));
}

TEST_F(HelpInBrowserTest, WithoutABrowserF1SaysWhereThePagesAreAndShowsTheBook)
{
    // The desktop's own handler for web pages comes before xdg-open; only a desktop with none
    // has no browser at all (the window tests hide the machine's: GuiTestMain.cpp).
    if (GAppInfo* handler = g_app_info_get_default_for_type("text/html", FALSE))
    {
        g_object_unref(handler);
        GTEST_SKIP() << "this desktop has a web browser for HTML pages";
    }
    wxSetEnv("BROWSER", "/nonexistent/browser");
    wxFileName::Mkdir(m_home + "/bin", 0755);
    wxSetEnv("PATH", m_home + "/bin"); // no xdg-open
    MainFrame* frame = StartWithBook(TestBuildDir() + "/Telvio.htb");

    ShownMessage shown;
    wxTEST_DIALOG(ChooseMenu(frame, wxID_HELP), ExpectMessageBox(shown));
    ASSERT_TRUE(shown.shown);
    EXPECT_TRUE(shown.message.Contains("Its pages are in " + TestBuildDir() + "/html;"))
        << shown.message;
    EXPECT_TRUE(shown.message.Contains("index.html")) << shown.message;
    ExpectBuiltinViewerAt(TestBuildDir() + "/Telvio.htb");
}
