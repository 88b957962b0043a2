#include "ui/MainFrame.h"
#include "ui/StationIdentityDialog.h"

void MainFrame::OnStationIdentity(wxCommandEvent&)
{
    LinkSettings link = m_station.GetLinkSettings();
    StationIdentityDialog dialog(this, link.identity);
    if (dialog.ShowModal() != wxID_OK)
        return;
    link.identity = dialog.GetIdentity();
    m_station.SetLinkSettings(link);
}
