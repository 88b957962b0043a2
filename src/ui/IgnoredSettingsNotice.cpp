#include "ui/IgnoredSettingsNotice.h"

#include <wx/frame.h>
#include <wx/statusbr.h>

#include "engine/platform/SystemLog.h"
#include "engine/settings/Settings.h"
#include "ui/AccessibleNames.h"

void ReportIgnoredSettings(wxFrame& frame, const std::vector<SettingProblem>& problems)
{
    if (problems.empty())
        return;
    wxString detail;
    for (const SettingProblem& problem : problems)
    {
        const wxString line = DescribeIgnoredSetting(problem);
        LogSystemError(GetSettingsFilePath() + ": " + line);
        detail << (detail.empty() ? "" : "\n") << line;
    }
    frame.SetStatusText(SummarizeIgnoredSettings(problems), 0);
    if (wxStatusBar* bar = frame.GetStatusBar())
    {
        bar->SetToolTip(detail);
        SetAccessibleDescription(bar, detail);
    }
}
