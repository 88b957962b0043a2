#include <wx/filename.h>

#include "encoder/TextBytes.h"
#include "feed/FirstLine.h"
#include "feed/ModificationTime.h"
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
    // A send under a message box keeps the event loop going; its ticks must not start another.
    if (m_busy)
        return;
    if (!m_sendCurrent->GetValue())
        return;

    BusyScope busy(m_busy);
    const bool toPs = m_sendToPs->GetValue();

    const wxFileName songFile(m_songFile, wxPATH_NATIVE);
    if (!songFile.IsOk())
        return;
    const wxDateTime modified = GetModificationTime(m_songFile);
    if (!modified.IsValid())
        return;
    if (m_lastUpdate.IsValid() && !modified.IsLaterThan(m_lastUpdate))
        return;

    // Taken before the read: whatever the read yields, this version of the file is done with.
    m_lastUpdate = modified;

    wxString line = FromFileBytes(ReadFirstLineBytes(m_songFile));
    line.Trim(true).Trim(false);
    if (line.empty())
        line = m_staticText->GetValue();

    if (toPs)
    {
        m_psText->SetValue(line);
        const bool split = m_splitPs->GetValue();
        SendRds(line, m_rtText->GetValue(), split);
    }
    else
    {
        m_rtText->SetValue(line);
        const bool split = m_splitPs->GetValue();
        SendRds(m_psText->GetValue(), line, split);
    }

    SetStatusText(wxGetTranslation("Last Update at ") + wxDateTime::Now().FormatTime(), 0);
}
