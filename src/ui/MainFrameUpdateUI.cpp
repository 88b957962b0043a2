#include <optional>

#include <wx/combobox.h>

#include "engine/station/ControlRules.h"
#include "ui/MainFrame.h"

namespace
{
// The controls whose state the rules decide; the others are left as they are.
std::optional<RuledControl> FindRuledControl(int id)
{
    switch (id)
    {
    case ID_PS_TEXT:
        return RuledControl::PsText;
    case ID_RT_TEXT:
        return RuledControl::RtText;
    case ID_SEND_PS:
        return RuledControl::SendPs;
    case ID_SEND_RT:
        return RuledControl::SendRt;
    case ID_STATIC_TEXT:
        return RuledControl::StaticText;
    case ID_PROTOCOL:
        return RuledControl::Protocol;
    case ID_COM_PORT:
        return RuledControl::ComPort;
    default:
        return std::nullopt;
    }
}
}

void MainFrame::OnUpdateUI(wxUpdateUIEvent& event)
{
    // The event asks for a state only when it differs from the control's: setting a label or
    // a state again still relays out and redraws the control, and this runs on every idle.
    wxWindow* control = wxDynamicCast(event.GetEventObject(), wxWindow);

    if (event.GetId() == ID_CONNECT)
    {
        const wxString& label = m_station.IsConnected() ? wxGetTranslation("Disconnect")
                                                    : wxGetTranslation("Connect");
        if (!control || control->GetLabel() != label)
            event.SetText(label);
        return;
    }

    // The box is narrower than a /dev/serial/by-id/... name: its tooltip shows the whole one.
    if (event.GetId() == ID_COM_PORT && control)
    {
        const wxString name = m_comPort->GetValue();
        if (control->GetToolTipText() != name)
            control->SetToolTip(name);
    }

    const std::optional<RuledControl> ruled = FindRuledControl(event.GetId());
    if (!ruled)
        return;

    WindowMode mode;
    mode.connected = m_station.IsConnected();
    mode.songMode = m_sendCurrent->GetValue();
    mode.songToPs = m_sendToPs->GetValue();
    const bool enable = IsControlEnabled(*ruled, mode);
    if (!control || control->IsThisEnabled() != enable)
        event.Enable(enable);
}
