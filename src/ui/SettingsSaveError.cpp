#include "ui/SettingsSaveError.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

void ShowSettingsNotSaved()
{
    wxMessageBox(wxGetTranslation("The settings could not be saved. Check that the "
                                  "configuration folder can be written to."),
                 "Telvio", wxOK | wxICON_ERROR);
}
