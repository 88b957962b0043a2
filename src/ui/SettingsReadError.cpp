#include "ui/SettingsReadError.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

void ShowSettingsNotRead(const wxString& path)
{
    wxMessageBox(wxString::Format(wxGetTranslation("The settings file could not be read:\n%s\n"
                                                   "The program starts with the default "
                                                   "settings."),
                                  path),
                 "Telvio", wxOK | wxICON_WARNING);
}
