#include <wx/combobox.h>

#include "ui/ControlRules.h"
#include "ui/MainFrame.h"

void MainFrame::OnUpdateUI(wxUpdateUIEvent& event)
{
    if (event.GetId() == ID_CONNECT)
    {
        event.SetText(m_timer.IsRunning() ? wxGetTranslation("Disconnect")
                                          : wxGetTranslation("Connect"));
        return;
    }

    WindowMode mode;
    mode.polling = m_timer.IsRunning();
    mode.connected = m_connected;
    mode.songMode = m_sendCurrent->GetValue();
    mode.songToPs = m_sendToPs->GetValue();

    const EnableRule rule = GetEnableRule(event.GetId(), mode);
    if (rule != EnableRule::Untouched)
        event.Enable(rule == EnableRule::Enabled);
}
