#include <wx/combobox.h>

#include "encoder/PiraCommands.h"
#include "encoder/Transmission.h"
#include "platform/Pause.h"
#include "ui/MainFrame.h"

namespace
{
// The encoder needs this long to take in one command line.
constexpr unsigned long kPiraLinePauseMs = 500;
}

void MainFrame::SendPira(const wxString& ps, const wxString& rt, bool split)
{
    SerialPort port;
    if (!BeginTransmission(port, m_comPort->GetValue(), kPiraBaudRate))
        return;

    const std::vector<std::string> lines = BuildPiraCommandLines(
        ps, rt, split, m_delay->GetStringSelection(), s_lastDelaySent, s_lastSplitSent);
    for (const std::string& line : lines)
    {
        port.Write(line);
        PauseMilliseconds(kPiraLinePauseMs);
    }
    port.Close();
}
