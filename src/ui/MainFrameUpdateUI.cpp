#include <wx/combobox.h>

#include "ui/ControlRules.h"
#include "ui/MainFrame.h"

void MainFrame::OnUpdateUI(wxUpdateUIEvent& event)
{
    // The event asks for a state only when it differs from the control's: setting a label or
    // a state again still relays out and redraws the control, and this runs on every idle.
    wxWindow* control = wxDynamicCast(event.GetEventObject(), wxWindow);

    if (event.GetId() == ID_CONNECT)
    {
        const wxString& label = m_timer.IsRunning() ? wxGetTranslation("Disconnect")
                                                    : wxGetTranslation("Connect");
        if (!control || control->GetLabel() != label)
            event.SetText(label);
        return;
    }

    WindowMode mode;
    mode.polling = m_timer.IsRunning();
    mode.connected = m_connected;
    mode.songMode = m_sendCurrent->GetValue();
    mode.songToPs = m_sendToPs->GetValue();

    const EnableRule rule = GetEnableRule(event.GetId(), mode);
    if (rule == EnableRule::Untouched)
        return;
    const bool enable = rule == EnableRule::Enabled;
    if (!control || control->IsThisEnabled() != enable)
        event.Enable(enable);
}
