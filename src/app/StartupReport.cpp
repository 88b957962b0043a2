#include "app/StartupReport.h"

#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include "platform/HelpBook.h"
#include "ui/ControlIds.h"

wxString DescribeStartup(const wxLocale& locale, const wxFrame& frame,
                         HelpBookController& help)
{
    const wxLanguageInfo* language = wxLocale::GetLanguageInfo(locale.GetLanguage());
    wxString report;
    report << "language: " << (language ? language->CanonicalName : wxString("none")) << "\n";
    report << "messages catalog: " << (locale.IsLoaded("messages") ? "loaded" : "not loaded")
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
    return report;
}
