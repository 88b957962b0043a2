#include "desktop/HelpBook.h"

#include "desktop/HelpViewerNames.h"
#include "engine/languages/HelpBookCheck.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_zip.h>
#include <wx/html/helpfrm.h>
#include <wx/log.h>
#include <wx/sysopt.h>

HelpBookController::HelpBookController()
    : wxHtmlHelpController(wxHF_DEFAULT_STYLE),
      m_viewerLayout(wxEmptyString, wxEmptyString, wxEmptyString, wxEmptyString, 0),
      m_hasBook(false),
      m_bookDamaged(false),
      m_bookRead(false)
{
    // Without this the file system loads the system's whole MIME database to tell that an .html
    // page is HTML; its own table of the common types covers everything a book holds.
    wxSystemOptions::SetOption("filesys.no-mimetypesmanager", 1);

    // A .htb book is a zip archive; the viewer reads it through the file system's zip handler.
    if (!wxFileSystem::HasHandlerForPath("Telvio.htb#zip:Telvio.hhp"))
        wxFileSystem::AddHandler(new wxZipFSHandler);

    UseConfig(&m_viewerLayout);
}

HelpBookController::~HelpBookController()
{
    // Closing the viewer the ordinary way detaches it from this controller; a viewer left open
    // would call back into a controller that no longer exists when it is destroyed later.
    if (wxHtmlHelpFrame* frame = GetFrame())
        frame->Close(true);
}

bool HelpBookController::Initialize(const wxString& file)
{
    SetBook(file);
    return HasBook();
}

void HelpBookController::SetBook(const wxString& file)
{
    m_bookPath = file;
    m_hasBook = false;
    m_bookDamaged = false;
    m_bookRead = false;
}

bool HelpBookController::HasBook()
{
    if (!m_bookRead)
    {
        m_bookRead = true;
        if (!wxFileExists(m_bookPath))
            return false;
        // The viewer's reader would overflow the stack on deep nesting, or fill the memory
        // with a zip bomb, before it could fail.
        const HelpBookVerdict verdict = CheckHelpBook(m_bookPath);
        m_bookDamaged = verdict != HelpBookVerdict::Sound && verdict != HelpBookVerdict::Unreadable;
        if (verdict != HelpBookVerdict::Sound)
            return false;
        // A book that is no archive makes the zip reader log errors; the program has nothing
        // to add.
        wxLogNull quiet;
        m_hasBook = AddBook(wxFileName(m_bookPath));
    }
    return m_hasBook;
}

bool HelpBookController::IsBookDamaged()
{
    HasBook();
    return m_bookDamaged;
}

bool HelpBookController::DisplayContents()
{
    if (!HasBook())
        return false;
    const bool shown = wxHtmlHelpController::DisplayContents();
    if (shown)
        NameToolbarButtons(GetFrame());
    return shown;
}
