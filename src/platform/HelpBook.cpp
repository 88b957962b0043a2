#include "platform/HelpBook.h"

#include <wx/filesys.h>
#include <wx/fs_zip.h>

HelpBookController::HelpBookController()
    : wxHtmlHelpController(wxHF_DEFAULT_STYLE), m_hasBook(false)
{
    // A .htb book is a zip archive; the viewer reads it through the file system's zip handler.
    static bool s_zipHandlerAdded = false;
    if (!s_zipHandlerAdded)
    {
        wxFileSystem::AddHandler(new wxZipFSHandler);
        s_zipHandlerAdded = true;
    }
}

bool HelpBookController::Initialize(const wxString& file)
{
    m_bookPath = file;
    m_hasBook = wxFileExists(file) && AddBook(wxFileName(file));
    return m_hasBook;
}

bool HelpBookController::DisplayContents()
{
    if (!m_hasBook)
        return false;
    return wxHtmlHelpController::DisplayContents();
}
