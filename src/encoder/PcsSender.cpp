#include <wx/combobox.h>

#include "encoder/PcsFrames.h"
#include "encoder/Transmission.h"
#include "platform/Pause.h"
#include "ui/MainFrame.h"

namespace
{
// The encoder needs this long to store one frame.
constexpr unsigned long kPcsFramePauseMs = 10;
}

void MainFrame::SendPcsElectronics(const wxString& ps, const wxString& rt, bool split)
{
    SerialPort port;
    if (!BeginTransmission(port, m_comPort->GetValue(), kPcsElectronicsBaudRate))
        return;

    for (const PcsFrame& frame :
         BuildPcsElectronicsFrames(ps, rt, split, m_delay->GetStringSelection()))
    {
        port.Write(frame.Encode());
        PauseMilliseconds(kPcsFramePauseMs);
    }
    port.Close();
}
