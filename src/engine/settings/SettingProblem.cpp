#include "engine/settings/SettingProblem.h"

#include <wx/translation.h>

#include "engine/feed/FeedSkip.h"

wxString DescribeSettingProblemInFile(const SettingProblem& problem, const wxString& path)
{
    if (!problem.reason.empty())
        return DescribeFeedSkipError(FeedSkipError{problem.key, problem.reason}) + " (in " + path +
               ")";
    return wxString::Format("%s in %s must be %s, not \"%s\"", problem.key, path,
                            problem.expected, problem.value);
}

wxString DescribeIgnoredSetting(const SettingProblem& problem)
{
    const wxString why = problem.reason.empty()
                             ? wxString::Format(wxGetTranslation("it must be %s"), problem.expected)
                             : problem.reason;
    const wxString instead =
        problem.usedInstead.empty()
            ? wxString(wxGetTranslation("it is left out"))
            : wxString::Format(wxGetTranslation("%s is used instead"), problem.usedInstead);
    return wxString::Format(wxGetTranslation("The setting %s=%s is ignored: %s; %s."),
                            problem.key, problem.value, why, instead);
}

wxString SummarizeIgnoredSettings(const std::vector<SettingProblem>& problems)
{
    if (problems.size() == 1)
        return DescribeIgnoredSetting(problems.front());
    wxString list;
    for (const SettingProblem& problem : problems)
        list << (list.empty() ? "" : ", ") << problem.key << "=" << problem.value;
    return wxString::Format(
        wxGetTranslation("These settings are ignored and their defaults used: %s."), list);
}
