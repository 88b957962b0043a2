#include "ui/MainFrame.h"
#include "ui/MessagesDialog.h"

void MainFrame::OnMessages(wxCommandEvent&)
{
    MessagesDialog dialog(this, m_station.GetMessages(), m_station.GetRotateTitleSeconds());
    if (dialog.ShowModal() != wxID_OK)
        return;
    // On air from the next tick; File, Save Settings stores them.
    m_station.SetMessages(dialog.GetMessages(), dialog.GetRotateTitleSeconds());
}
