#include "platform/HostLookup.h"

#include <wx/filefn.h>
#include <wx/fileconf.h>
#include <wx/utils.h>
#include <wx/wfstream.h>

#include "platform/XdgConfigFolders.h"

wxString FindHostConfigFile()
{
    wxArrayString folders = GetSystemConfigFolders();
    folders.Insert(GetUserConfigFolder(), 0);

    for (const wxString& folder : folders)
    {
        const wxString path = folder + "/Melvank/Aircue.conf";
        if (wxFileExists(path))
            return path;
    }
    return wxString();
}

bool ReadHostWorkingDir(wxString& workingDir)
{
    const wxString path = FindHostConfigFile();
    if (path.empty())
        return false;

    wxFileInputStream input(path);
    if (!input.IsOk())
        return false;
    wxFileConfig config(input);
    config.SetExpandEnvVars(false);
    wxString value;
    if (!config.Read("/WorkingDir", &value))
        return false;
    workingDir = wxExpandEnvVars(value);
    return true;
}
