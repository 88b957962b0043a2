#pragma once

#include <wx/fileconf.h>
#include <wx/html/helpctrl.h>

// The help controller: an HTML help book (Telvio.htb) shown by the toolkit's own viewer.
// A book that cannot be loaded leaves the controller empty, and asking for its contents then
// does nothing at all rather than open an empty viewer; neither shows a message. The program
// names its book at start-up and reads it at the first Help, Contents: reading a book costs a
// noticeable share of the start-up. A book is checked before the viewer reads it (see
// HelpBookCheck): one beyond the limits is damaged and never read, and the caller says so.
class HelpBookController : public wxHtmlHelpController
{
public:
    HelpBookController();
    ~HelpBookController() override;

    // Reads the book now; true when it is usable.
    bool Initialize(const wxString& file) override;
    // Names the book to read when it is first needed.
    void SetBook(const wxString& file);
    bool DisplayContents() override;

    const wxString& GetBookPath() const { return m_bookPath; }
    // Whether the book is usable; reads a book only named so far.
    bool HasBook();
    // Whether the book was refused as damaged (too large, too many files, nested too deep);
    // reads a book only named so far.
    bool IsBookDamaged();

private:
    // The viewer remembers its size, fonts and bookmarks here, for this run only. Left to
    // itself it writes them into the program's settings file, which only "Save Settings" and
    // the Language menu may change.
    wxFileConfig m_viewerLayout;
    wxString m_bookPath;
    bool m_hasBook;
    bool m_bookDamaged;
    bool m_bookRead;
};
