#include "ui/MainFrame.h"

namespace
{
// Resets the busy flag however the tick ends.
class BusyScope
{
public:
    explicit BusyScope(bool& busy) : m_busy(busy) { m_busy = true; }
    ~BusyScope() { m_busy = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& m_busy;
};
}

void MainFrame::OnTimer(wxTimerEvent&)
{
    CheckNowPlaying();
}

void MainFrame::CheckNowPlaying()
{
    // A send under a message box keeps the event loop going; its ticks must not start another.
    if (m_busy)
        return;
    if (!m_sendCurrent->GetValue())
        return;

    BusyScope busy(m_busy);
    const bool toPs = m_sendToPs->GetValue();
    const std::optional<wxString> title = m_monitor.CheckForNewTitle(m_staticText->GetValue());
    if (!title)
        return;

    SendOutcome outcome;
    if (toPs)
    {
        m_psText->SetValue(*title);
        outcome = SendRds(*title, m_rtText->GetValue(), m_splitPs->GetValue());
    }
    else
    {
        m_rtText->SetValue(*title);
        outcome = SendRds(m_psText->GetValue(), *title, m_splitPs->GetValue());
    }
    ShowSendTime(outcome);
}
