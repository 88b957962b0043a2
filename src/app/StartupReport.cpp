#include "app/StartupReport.h"

#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/translation.h>

#include "desktop/HelpBook.h"
#include "ui/ControlIds.h"

wxString DescribeStartup(int language, const wxFrame& frame, HelpBookController& help)
{
    const wxLanguageInfo* info = wxLocale::GetLanguageInfo(language);
    const wxTranslations* translations = wxTranslations::Get();
    wxString report;
    report << "language: " << (info ? info->CanonicalName : wxString("none")) << "\n";
    report << "messages catalog: "
           << (translations && translations->IsLoaded("messages") ? "loaded" : "not loaded")
           << "\n";

    report << "language menu:";
    const char* separator = " ";
    for (int id = ID_LANGUAGE_FIRST; id <= ID_LANGUAGE_LAST; ++id)
    {
        const wxMenuItem* item = frame.GetMenuBar()->FindItem(id);
        if (!item)
            break;
        report << separator << item->GetItemLabelText()
               << (item->IsChecked() ? " (checked)" : "");
        separator = ", ";
    }
    report << "\n";

    report << "help book: " << help.GetBookPath()
           << (help.HasBook() ? " (loaded)" : " (not loaded)") << "\n";

    const wxMenuItem* rds = frame.GetMenuBar()->FindItem(ID_CHARSET_RDS);
    report << "character set: " << (rds && rds->IsChecked() ? "rds" : "latin1") << "\n";
    return report;
}
