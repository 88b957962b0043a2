#include "engine/platform/HostLookup.h"

#include <wx/filefn.h>
#include <wx/fileconf.h>
#include <wx/utils.h>
#include <wx/wfstream.h>

#include "engine/platform/XdgConfigFolders.h"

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

HostInstallation LookUpHost()
{
    HostInstallation host;
    host.configFile = FindHostConfigFile();
    if (host.configFile.empty())
        return host;

    wxFileInputStream input(host.configFile);
    if (!input.IsOk())
        return host;
    wxFileConfig config(input);
    config.SetExpandEnvVars(false);
    wxString value;
    if (config.Read("/WorkingDir", &value))
        host.workingDir = wxExpandEnvVars(value);
    return host;
}
