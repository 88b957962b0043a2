#include <wx/combobox.h>

#include "encoder/PcsFrames.h"
#include "encoder/Transmission.h"
#include "platform/Pause.h"
#include "ui/MainFrame.h"

namespace
{
// The encoder needs this long to store one frame.
constexpr unsigned long kPcsFramePauseMs = 10;

// One frame in the encoder's five pieces, written back to back with no pause between them.
void WriteFrame(SerialPort& port, const PcsFrame& frame)
{
    port.Write(&kPcsFrameStart, 1);
    port.Write(frame.tag);
    port.Write(&kPcsFrameSeparator, 1);
    port.Write(frame.payload);
    port.Write(&kPcsFrameEnd, 1);
}
}

void MainFrame::SendPcsElectronics(const wxString& ps, const wxString& rt, bool split)
{
    SerialPort port;
    if (!BeginTransmission(port, m_comPort->GetValue(), kPcsElectronicsBaudRate))
        return;

    for (const PcsFrame& frame :
         BuildPcsElectronicsFrames(ps, rt, split, m_delay->GetStringSelection()))
    {
        WriteFrame(port, frame);
        PauseMilliseconds(kPcsFramePauseMs);
    }
    port.Close();
}
