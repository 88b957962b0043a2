#pragma once

#include <vector>

#include <wx/string.h>

// A key of the settings file whose value could not be used.
struct SettingProblem
{
    wxString key;          // as in the file: "delay", "feedskip2"
    wxString value;        // as found there
    wxString expected;     // what the key may hold ("0 to 8 (1 to 9 seconds)"); empty: see reason
    wxString reason;       // why it cannot be used, when not just unexpected (a regex's error)
    wxString usedInstead;  // what stands instead, as the file would hold it; empty: nothing
};

// The service's refusal of one problem in the file at path, as it has always worded them:
// "protocol in /etc/telvio/telviod.conf must be ..., not "4"", or for a skip expression
// "The setting feedskip2 cannot be used: ... (in /etc/...)".
wxString DescribeSettingProblemInFile(const SettingProblem& problem, const wxString& path);

// The window's log line for one problem (translated when a catalog is loaded): the key, the
// value, what it may hold and what is used instead.
wxString DescribeIgnoredSetting(const SettingProblem& problem);

// The window's one-line notice of every ignored key, for the status bar: one problem in full,
// several by key and value.
wxString SummarizeIgnoredSettings(const std::vector<SettingProblem>& problems);
