#include "ui/MainFrame.h"

void MainFrame::SendRds(const wxString& ps, const wxString& rt, bool split)
{
    switch (m_protocol->GetSelection())
    {
    case 0:
        SendPcsElectronics(ps, rt, split);
        break;
    case 1:
        SendPira(ps, rt, split);
        break;
    default:
        break;
    }
}
