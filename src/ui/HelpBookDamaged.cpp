#include "ui/HelpBookDamaged.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

void ShowHelpBookDamaged(const wxString& path)
{
    wxMessageBox(wxString::Format(wxGetTranslation("The help book is damaged and cannot be "
                                                   "shown:\n%s"),
                                  path),
                 "Telvio", wxOK | wxICON_WARNING);
}
