#include "platform/HelpBook.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_zip.h>
#include <wx/html/helpfrm.h>
#include <wx/log.h>

HelpBookController::HelpBookController()
    : wxHtmlHelpController(wxHF_DEFAULT_STYLE),
      m_viewerLayout(wxEmptyString, wxEmptyString, wxEmptyString, wxEmptyString, 0),
      m_hasBook(false)
{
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
    m_bookPath = file;
    // A damaged book makes the zip reader log errors; the program has nothing to add to them.
    wxLogNull quiet;
    m_hasBook = wxFileExists(file) && AddBook(wxFileName(file));
    return m_hasBook;
}

bool HelpBookController::DisplayContents()
{
    if (!m_hasBook)
        return false;
    return wxHtmlHelpController::DisplayContents();
}
