#include "engine/platform/BrowserCommand.h"

#include <wx/cmdline.h>
#include <wx/tokenzr.h>

std::vector<wxArrayString> BrowserCommandsFor(const wxString& browserVariable,
                                              const wxString& url)
{
    std::vector<wxArrayString> commands;
    wxStringTokenizer entries(browserVariable, ":", wxTOKEN_STRTOK);
    while (entries.HasMoreTokens())
    {
        wxArrayString words =
            wxCmdLineParser::ConvertStringToArgs(entries.GetNextToken(), wxCMD_LINE_SPLIT_UNIX);
        if (words.empty())
            continue;
        bool placed = false;
        for (wxString& word : words)
            placed = word.Replace("%s", url) > 0 || placed;
        if (!placed)
            words.Add(url);
        commands.push_back(words);
    }
    return commands;
}
