#include "app/App.h"

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

#include "app/HelpBookPath.h"
#include "platform/HelpBook.h"
#include "platform/HostLookup.h"
#include "settings/Settings.h"
#include "ui/MainFrame.h"

App& wxGetApp()
{
    return *static_cast<App*>(wxApp::GetInstance());
}

App::App() : m_help(nullptr)
{
}

bool App::OnInit()
{
    // The toolkit's own errors and warnings (a missing catalog, a locale the system lacks)
    // would each pop up a box; the program reports what matters itself.
    wxLog::SetLogLevel(wxLOG_FatalError);

    // Both names must be set before the configuration object is first used: they place it.
    SetVendorName("Melvank");
    SetAppName("Telvio");
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);

    if (!IsHostInstalled())
    {
        wxMessageBox(wxGetTranslation("Aircue is not installed or it is installed incorrectly.\n"
                                      "Please, install it before using this program."));
        return false;
    }

    const wxString dir = wxFileName(GetExecutablePath()).GetPath(wxPATH_GET_VOLUME);
    wxLocale::AddCatalogLookupPathPrefix(dir + "/Lang");

    const std::optional<long> stored = ReadSettings(*wxConfigBase::Get()).language;
    if (stored)
    {
        const long language = *stored;
        // "Unknown" is the one identifier the toolkit refuses with an assertion rather than a
        // failed Init; like any identifier outside its table, it leaves the program untranslated.
        if (language != wxLANGUAGE_UNKNOWN)
            m_locale.Init(static_cast<int>(language), wxLOCALE_LOAD_DEFAULT);
        m_locale.AddCatalog("messages");
    }
    else
    {
        m_locale.Init(wxLANGUAGE_ENGLISH, wxLOCALE_LOAD_DEFAULT);
    }

    // The pack folder carries the language table's canonical name ("es"), as the Language menu
    // lists it; the locale's own name can be longer ("es_ES" in the 3.2 series).
    const wxLanguageInfo* inForce = wxLocale::GetLanguageInfo(m_locale.GetLanguage());
    m_help = new HelpBookController;
    m_help->SetBook(FindHelpBook(dir, inForce ? inForce->CanonicalName : wxString()));

    MainFrame* frame = new MainFrame(nullptr, wxID_ANY, "Telvio", wxDefaultPosition,
                                     wxSize(400, 369), wxDEFAULT_FRAME_STYLE);
    frame->Show(true);
    return true;
}

int App::OnExit()
{
    delete m_help;
    m_help = nullptr;
    return wxApp::OnExit();
}
