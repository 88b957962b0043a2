#include "desktop/WebBrowser.h"

#include <vector>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "engine/platform/BrowserCommand.h"

namespace
{
// The program a command names, found as the shell would: a name with a slash as it stands,
// any other on the PATH. Empty when there is no such executable file.
wxString FindProgram(const wxString& name)
{
    wxString found = name;
    wxString path;
    if (!name.Contains("/") && (!wxGetEnv("PATH", &path) || !wxFindFileInPath(&found, path, name)))
        return wxString();
    return wxFileName::IsFileExecutable(found) && !wxFileName::DirExists(found) ? found
                                                                               : wxString();
}

// A program that is missing would only fail in the child, after the start was counted.
bool StartCommand(wxArrayString words)
{
    words[0] = FindProgram(words[0]);
    if (words[0].empty())
        return false;
    std::vector<wxCharBuffer> bytes;
    for (const wxString& word : words)
        bytes.push_back(word.mb_str());
    std::vector<const char*> argv;
    for (const wxCharBuffer& word : bytes)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    return wxExecute(argv.data(), wxEXEC_ASYNC) > 0;
}
}

bool OpenInWebBrowser(const wxString& url)
{
    wxString browser;
    if (wxGetEnv("BROWSER", &browser))
        for (const wxArrayString& command : BrowserCommandsFor(browser, url))
            if (StartCommand(command))
                return true;
    // The toolkit logs a failure as an error; the caller falls back to the built-in viewer.
    wxLogNull quiet;
    return wxLaunchDefaultBrowser(url);
}
