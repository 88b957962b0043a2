#include "engine/languages/HelpPages.h"

#include <cstring>
#include <string>

#include <wx/filename.h>
#include <wx/translation.h>

wxString FindHelpStartPage(const wxString& bookPath)
{
    wxFileName page(bookPath);
    page.AppendDir("html");
    page.SetFullName(kHelpStartPage);
    return page.FileExists() ? page.GetFullPath() : wxString();
}

wxString DescribeHelpPagesWithoutBrowser(const wxString& startPage)
{
    return wxString::Format(wxGetTranslation("No web browser could be started to show the help. "
                                             "Its pages are in %s; open index.html there in "
                                             "any web browser.\nTelvio's own help viewer "
                                             "opens now."),
                            wxFileName(startPage).GetPath());
}

wxString LocalFileUrl(const wxString& path)
{
    // A browser reads "#" as the start of a fragment, "?" of a query and "%" as an escape, so
    // every byte outside the unreserved set and the path's slashes is escaped, UTF-8 encoded.
    static const char unreserved[] = "-._~/";
    wxString url = "file://";
    const std::string bytes = wxFileName(path).GetAbsolutePath().utf8_string();
    for (const char byte : bytes)
    {
        const unsigned char c = static_cast<unsigned char>(byte);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            std::strchr(unreserved, c))
            url += static_cast<char>(c);
        else
            url += wxString::Format("%%%02X", c);
    }
    return url;
}
