#pragma once

#include <wx/fileconf.h>
#include <wx/html/helpctrl.h>

// The help controller: an HTML help book (Telvio.htb) shown by the toolkit's own viewer.
// A book that cannot be loaded leaves the controller empty, and asking for its contents then
// does nothing at all rather than open an empty viewer; neither shows a message.
class HelpBookController : public wxHtmlHelpController
{
public:
    HelpBookController();
    ~HelpBookController() override;

    bool Initialize(const wxString& file) override;
    bool DisplayContents() override;

    const wxString& GetBookPath() const { return m_bookPath; }
    bool HasBook() const { return m_hasBook; }

private:
    // The viewer remembers its size, fonts and bookmarks here, for this run only. Left to
    // itself it writes them into the program's settings file, which only "Save Settings" and
    // the Language menu may change.
    wxFileConfig m_viewerLayout;
    wxString m_bookPath;
    bool m_hasBook;
};
