#include "settings/SettingsFile.h"

#include <algorithm>
#include <string>

#include <wx/app.h>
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

    // A clean file is left to the toolkit, which also reads the machine-wide /etc/Telvio.conf
    // for the keys the user has not saved.
    const bool hasNul = contents.find('\0') != std::string::npos;
    if (state == SettingsFileState::Missing || (state == SettingsFileState::Read && !hasNul))
    {
        wxLogNull quiet;
        return std::make_unique<wxFileConfig>(
            wxTheApp ? wxTheApp->GetAppName() : wxString(),
            wxTheApp ? wxTheApp->GetVendorName() : wxString(), path, wxString(),
            wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE);
    }

    // Otherwise the store is built from what could be read, without the NUL bytes. The
    // machine-wide defaults are not merged in then: they would be saved as the user's own.
    contents.erase(std::remove(contents.begin(), contents.end(), '\0'), contents.end());
    wxMemoryInputStream input(contents.data(), contents.size());
    return std::make_unique<wxFileConfig>(input, wxConvAuto());
}
