#include <wx/combobox.h>

#include "ui/MainFrame.h"

namespace
{
void ShowSendFailure(SendOutcome outcome)
{
    wxString message;
    switch (outcome)
    {
    case SendOutcome::CouldNotOpen:
    case SendOutcome::CouldNotConfigure:
        message = wxGetTranslation("Could not configure the serial port");
        break;
    case SendOutcome::EncoderStalled:
    case SendOutcome::EncoderGone:
        message = wxGetTranslation("The encoder stopped taking data: the send was cut short. "
                                   "Check the cable and the encoder, then send again.");
        break;
    case SendOutcome::Sent:
    case SendOutcome::NothingToSend:
        return;
    }
    wxMessageBox(message, wxTheApp->GetAppName(), wxOK | wxICON_ERROR, wxTheApp->GetTopWindow());
}
}

void MainFrame::ApplyLinkSettings(bool split)
{
    m_link.SetPortName(m_comPort->GetValue());
    m_link.SetDelay(RdsDelay::FromChoiceIndex(m_delay->GetSelection()));
    m_link.SetSplit(split);
}

SendOutcome MainFrame::SendRds(const wxString& ps, const wxString& rt, bool split)
{
    const SendOutcome outcome = TransmitRds(ps, rt, split);
    ShowSendFailure(outcome);
    return outcome;
}

SendOutcome MainFrame::TransmitRds(const wxString& ps, const wxString& rt, bool split)
{
    switch (m_protocol->GetSelection())
    {
    case 0:
        return SendPcsElectronics(ps, rt, split);
    case 1:
        return SendPira(ps, rt, split);
    default:
        return SendOutcome::NothingToSend;
    }
}

SendOutcome MainFrame::SendPira(const wxString& ps, const wxString& rt, bool split)
{
    ApplyLinkSettings(split);
    return m_link.SendPira(ps, rt);
}

SendOutcome MainFrame::SendPcsElectronics(const wxString& ps, const wxString& rt, bool split)
{
    ApplyLinkSettings(split);
    return m_link.SendPcsElectronics(ps, rt);
}

void MainFrame::ShowSendTime(SendOutcome outcome)
{
    // A failed send must not look like an update.
    const wxString what = IsSendFailure(outcome) ? wxGetTranslation("Send failed at ")
                                                 : wxGetTranslation("Last Update at ");
    SetStatusText(what + wxDateTime::Now().FormatTime(), 0);
}
