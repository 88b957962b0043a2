#include <wx/combobox.h>

#include "engine/station/StationTexts.h"
#include "ui/AccessibleNames.h"
#include "ui/MainFrame.h"

void MainFrame::ApplyLinkSettings(bool split)
{
    LinkSettings link = m_station.GetLinkSettings();  // the run's character set stays
    link.portName = m_comPort->GetValue();
    link.protocol = ProtocolFromChoiceIndex(m_protocol->GetSelection());
    link.delay = RdsDelay::FromChoiceIndex(m_delay->GetSelection());
    link.split = split;
    m_station.SetLinkSettings(link);
}

SendOutcome MainFrame::SendRds(const wxString& ps, const wxString& rt, bool split)
{
    const SendOutcome outcome = TransmitRds(ps, rt, split);
    const wxString failure = DescribeSendFailureForBox(m_station.GetSendReport());
    if (!failure.empty())
        wxMessageBox(failure, wxTheApp->GetAppName(), wxOK | wxICON_ERROR,
                     wxTheApp->GetTopWindow());
    return outcome;
}

SendOutcome MainFrame::TransmitRds(const wxString& ps, const wxString& rt, bool split)
{
    ApplyLinkSettings(split);
    return m_station.Send(ps, rt);
}

SendOutcome MainFrame::SendPira(const wxString& ps, const wxString& rt, bool split)
{
    ApplyLinkSettings(split);
    return m_station.SendInProtocol(EncoderProtocol::Pira, ps, rt);
}

SendOutcome MainFrame::SendPcsElectronics(const wxString& ps, const wxString& rt, bool split)
{
    ApplyLinkSettings(split);
    return m_station.SendInProtocol(EncoderProtocol::PcsElectronics, ps, rt);
}

void MainFrame::ShowSendStatus(const SongStatus& status)
{
    if (status.text.empty())
        return;
    SetStatusText(status.text, 0);
    // The field is as wide as the window: the whole reason is its tooltip, and what a screen
    // reader gives as its description.
    m_statusBar->SetToolTip(status.detail);
    const wxString description =
        wxGetTranslation("The connection state and the time of the last update.");
    SetAccessibleDescription(m_statusBar,
                             status.detail.empty() ? description : description + " " + status.detail);
}
