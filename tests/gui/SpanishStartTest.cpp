// A start with Spanish stored as the language: the real App::OnInit finds the pack beside the
// executable and builds the window in Spanish, and Help contents opens the pack's own book.
// The application's locale can be set once per process, so each test here needs a process of
// its own, as CTest gives it.
#include <clocale>
#include <string>

#include <wx/config.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/log.h>
#include <wx/statbox.h>
#include <wx/translation.h>

#include "app/App.h"
#include "desktop/HelpBook.h"
#include "support/GuiTestSupport.h"

namespace
{
// Left in the pack this fixture copies, so that a copy a crashed run left behind is known.
const char kMarker[] = ".made-by-spanish-start-test";

wxString Utf8(const char* text)
{
    return wxString::FromUTF8(text);
}

// The letter after the "&" of a label, lower case; 0 when it has none.
wxChar Mnemonic(const wxString& label)
{
    const int mark = label.Find('&');
    return mark == wxNOT_FOUND || mark + 1 >= static_cast<int>(label.length())
               ? 0
               : static_cast<wxChar>(wxTolower(label[mark + 1]));
}

// The captions of the framed boxes under the window, in creation order.
void CollectBoxCaptions(wxWindow* window, wxArrayString& captions)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* box = dynamic_cast<wxStaticBox*>(child))
            captions.Add(box->GetLabel());
        CollectBoxCaptions(child, captions);
    }
}

// Fails for each mnemonic letter that appears twice among the labels.
void ExpectUniqueMnemonics(const wxArrayString& labels)
{
    for (size_t i = 0; i < labels.size(); ++i)
        for (size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_TRUE(Mnemonic(labels[i]) == 0 || Mnemonic(labels[i]) != Mnemonic(labels[j]))
                << labels[i] << " and " << labels[j] << " share their access key";
}

class SpanishStartTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        if (s_started)
            GTEST_SKIP() << "the application was already started in this process; run each "
                            "test on its own, as CTest does";

        InstallPackBesideExecutable();
        InstallHost(m_home + "/aircue");
        wxConfigBase::Get()->Write("lang", static_cast<long>(wxLANGUAGE_SPANISH));
        wxConfigBase::Get()->Flush();
        delete wxConfigBase::Set(nullptr); // the start reads the file, as the program does

        m_logLevel = wxLog::GetLogLevel();
        m_cLocale = std::setlocale(LC_ALL, nullptr);
        s_started = m_startedHere = true;
        ASSERT_TRUE(wxGetApp().App::OnInit());
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* frame = dynamic_cast<MainFrame*>(window))
                m_frame = frame;
        ASSERT_NE(m_frame, nullptr);
        ProcessEventsAndIdle();
    }

    void TearDown() override
    {
        // Later tests in this process expect the untranslated program of the test application.
        if (m_startedHere)
        {
            wxTranslations::Set(nullptr);
            wxLog::SetLogLevel(m_logLevel);
            std::setlocale(LC_ALL, m_cLocale.c_str());
        }
        GuiTest::TearDown();
        if (!m_madePack.empty())
            wxFileName::Rmdir(m_madePack, wxPATH_RMDIR_RECURSIVE);
    }

    // App::OnInit looks for packs in {dir}/Lang, {dir} being the test binary's folder; the
    // build makes them in the build folder. The copy lives only as long as the test, because
    // other tests count the packs beside the executable.
    void InstallPackBesideExecutable()
    {
        const wxString lang = wxFileName(GetExecutablePath()).GetPath(wxPATH_GET_VOLUME) + "/Lang";
        if (wxFileName::FileExists(lang + "/" + kMarker))
            wxFileName::Rmdir(lang, wxPATH_RMDIR_RECURSIVE);
        ASSERT_FALSE(wxFileName::DirExists(lang)) << lang << " was not made by this test";
        ASSERT_TRUE(wxFileName::Mkdir(lang + "/es", 0755, wxPATH_MKDIR_FULL));
        m_madePack = lang;
        wxFFile(lang + "/" + kMarker, "w");
        m_packDir = lang + "/es";
        for (const char* name : {"/messages.mo", "/wxstd.mo", "/Telvio.htb"})
            ASSERT_TRUE(wxCopyFile(TestBuildDir() + "/Lang/es" + name, m_packDir + name))
                << "build the translations and help_books targets first";
    }

    static bool s_started;
    bool m_startedHere = false;
    MainFrame* m_frame = nullptr;
    wxString m_madePack;
    wxString m_packDir;
    wxLogLevel m_logLevel = wxLOG_Max;
    std::string m_cLocale;
};

bool SpanishStartTest::s_started = false;
}

TEST_F(SpanishStartTest, WindowAndMenusAreSpanishExceptTheHelpTitle)
{
    EXPECT_EQ(wxGetApp().GetLanguage(), wxLANGUAGE_SPANISH);
    EXPECT_EQ(m_frame->GetTitle(), "Telvio");
    EXPECT_EQ(m_frame->FindWindow(ID_CONNECT)->GetLabel(), "Conectar");
    EXPECT_EQ(m_frame->FindWindow(ID_TEST_CONNECTION)->GetLabel(), Utf8("Probar la conexión"));
    EXPECT_EQ(m_frame->FindWindow(ID_SEND_CURRENT)->GetLabel(), Utf8("Enviar la canción actual"));

    wxArrayString boxes;
    CollectBoxCaptions(m_frame, boxes);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], "Datos RDS");
    EXPECT_EQ(boxes[1], Utf8("Mostrar la canción actual"));
    EXPECT_EQ(boxes[2], Utf8("Configuración del puerto"));

    wxMenuBar* bar = m_frame->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 3u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&Archivo");
    EXPECT_EQ(bar->GetMenuLabel(1), "&Idioma");
    EXPECT_EQ(bar->GetMenuLabel(2), "&Help");
    EXPECT_EQ(bar->FindItem(wxID_SAVE)->GetItemLabel(), Utf8("&Guardar configuración\tCtrl+S"));
    EXPECT_EQ(bar->FindItem(ID_HIDE_WINDOW)->GetItemLabel(), "&Ocultar ventana\tCtrl+H");
    EXPECT_EQ(bar->FindItem(wxID_EXIT)->GetItemLabel(), "&Salir\tAlt+F4");
    EXPECT_EQ(bar->FindItem(wxID_HELP)->GetItemLabel(), "&Contenido\tF1");
    EXPECT_EQ(bar->FindItem(wxID_ABOUT)->GetItemLabel(), "&Acerca de...");

    // The pack beside the executable is listed, and marked as the language in force.
    wxMenuItem* spanish = bar->FindItem(ID_LANGUAGE_FIRST);
    ASSERT_NE(spanish, nullptr);
    EXPECT_EQ(spanish->GetItemLabel(), "Spanish");
    EXPECT_TRUE(spanish->IsChecked());
}

TEST_F(SpanishStartTest, AccessKeysStayUniqueWithinEachMenu)
{
    wxMenuBar* bar = m_frame->GetMenuBar();
    wxArrayString titles;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
    {
        titles.Add(bar->GetMenuLabel(i));
        wxArrayString items;
        for (wxMenuItem* item : bar->GetMenu(i)->GetMenuItems())
            if (!item->IsSeparator())
                items.Add(item->GetItemLabel());
        SCOPED_TRACE(bar->GetMenuLabel(i));
        ExpectUniqueMnemonics(items);
    }
    ExpectUniqueMnemonics(titles);
}

TEST_F(SpanishStartTest, HelpContentsOpensThePacksBookAtItsContentsPage)
{
    HelpBookController* help = wxGetApp().GetHelpController();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->GetBookPath(), m_packDir + "/Telvio.htb");
    EXPECT_TRUE(help->HasBook());

    ChooseMenu(m_frame, wxID_HELP);
    wxHtmlHelpFrame* viewer = help->GetFrame();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(WaitFor([viewer] { return viewer->IsShownOnScreen(); }));
    const wxString page = viewer->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage();
    EXPECT_TRUE(page.EndsWith("/Lang/es/Telvio.htb#zip:contents.html")) << page;
    // The viewer's own texts come from the toolkit's Spanish catalog.
    EXPECT_EQ(viewer->GetTitle(), "Ayuda: Ayuda de Telvio");

    viewer->Close(true);
    EXPECT_TRUE(WaitFor([help] { return help->GetFrame() == nullptr; }));
}
