#include "encoder/Transmission.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

bool BeginTransmission(SerialPort& port, const wxString& portName, unsigned baudRate)
{
    if (port.Open(portName.utf8_string()) && port.ConfigureLine(baudRate))
        return true;

    port.Close();
    wxMessageBox(wxGetTranslation("Could not configure the serial port"),
                 wxTheApp->GetAppName(), wxOK | wxICON_ERROR, wxTheApp->GetTopWindow());
    return false;
}
