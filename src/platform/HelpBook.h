#pragma once

#include <wx/html/helpctrl.h>

// The help controller: an HTML help book (Telvio.htb) shown by the toolkit's own viewer.
// A book that cannot be loaded leaves the controller empty, and asking for its contents then
// does nothing at all rather than open an empty viewer.
class HelpBookController : public wxHtmlHelpController
{
public:
    HelpBookController();

    bool Initialize(const wxString& file) override;
    bool DisplayContents() override;

    const wxString& GetBookPath() const { return m_bookPath; }
    bool HasBook() const { return m_hasBook; }

private:
    wxString m_bookPath;
    bool m_hasBook;
};
