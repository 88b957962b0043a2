#include "encoder/SendFailureText.h"
#include "platform/SystemLog.h"
#include "ui/MainFrame.h"

namespace
{
// Unattended, nobody is there to answer a box: the status bar and the system log say what
// failed, and the monitor hands the title out again at the next tick. The same failure of the
// same title, twice a second while a port stays busy, goes to the log only once.
void ReportUnattendedFailure(wxFrame& frame, SendOutcome outcome, const wxString& title,
                             wxString& lastLogged)
{
    const char* reason = DescribeSendFailure(outcome);
    frame.SetStatusText(wxString::Format(wxGetTranslation("Send failed at %s: %s"),
                                         wxDateTime::Now().FormatTime(),
                                         wxGetTranslation(reason)),
                        0);
    const wxString line =
        wxString::Format("Send failed: %s; \"%s\" will be sent again", reason, title);
    if (line != lastLogged)
        LogSystemError(line);
    lastLogged = line;
}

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

    const bool unattended = m_monitor.RetriesUntilSent();
    const wxString ps = toPs ? *title : m_psText->GetValue();
    const wxString rt = toPs ? m_rtText->GetValue() : *title;
    (toPs ? m_psText : m_rtText)->SetValue(*title);
    const SendOutcome outcome = unattended ? TransmitRds(ps, rt, m_splitPs->GetValue())
                                           : SendRds(ps, rt, m_splitPs->GetValue());
    if (!IsSendFailure(outcome))
    {
        m_monitor.ConfirmSent();
        m_lastFailureLogged.clear();
    }
    if (unattended && IsSendFailure(outcome))
        ReportUnattendedFailure(*this, outcome, *title, m_lastFailureLogged);
    else
        ShowSendTime(outcome);
}
