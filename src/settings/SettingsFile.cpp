#include "settings/SettingsFile.h"

#include <algorithm>
#include <string>

#include <wx/convauto.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>

namespace
{
// The whole file, or nothing when it could not be read to its end.
bool ReadWholeFile(const wxString& path, std::string& contents)
{
    wxLogNull quiet;  // the caller says what went wrong, once
    wxFile file;
    if (!file.Open(path))
        return false;
    char chunk[65536];
    for (;;)
    {
        const ssize_t got = file.Read(chunk, sizeof chunk);
        if (got == wxInvalidOffset)
            return false;
        if (got == 0)
            return true;
        contents.append(chunk, static_cast<std::size_t>(got));
    }
}
}

std::unique_ptr<wxFileConfig> OpenSettingsFile(const wxString& path, SettingsFileState& state)
{
    std::string contents;
    if (!wxFileName::Exists(path, wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_ANY))
        state = SettingsFileState::Missing;
    else if (ReadWholeFile(path, contents))
        state = SettingsFileState::Read;
    else
        state = SettingsFileState::Unreadable;

    contents.erase(std::remove(contents.begin(), contents.end(), '\0'), contents.end());
    wxMemoryInputStream input(contents.data(), contents.size());
    return std::make_unique<wxFileConfig>(input, wxConvAuto());
}
