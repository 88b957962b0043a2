#include "platform/HostLookup.h"

#include <wx/filefn.h>
#include <wx/fileconf.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>
#include <wx/wfstream.h>

namespace
{
// The XDG rules: only absolute paths count; an unset, empty or relative value means the default.
wxString ConfigHome()
{
    wxString home;
    if (wxGetEnv("XDG_CONFIG_HOME", &home) && home.StartsWith("/"))
        return home;
    return wxGetHomeDir() + "/.config";
}

wxArrayString ConfigDirs()
{
    wxString value;
    wxGetEnv("XDG_CONFIG_DIRS", &value);
    wxArrayString dirs;
    for (const wxString& dir : wxStringTokenize(value, ":", wxTOKEN_STRTOK))
        if (dir.StartsWith("/"))
            dirs.Add(dir);
    if (dirs.empty())
        dirs.Add("/etc/xdg");
    return dirs;
}
}

wxString FindHostConfigFile()
{
    wxArrayString folders;
    folders.Add(ConfigHome());
    for (const wxString& dir : ConfigDirs())
        folders.Add(dir);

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

bool ReadHostWorkingDir(wxString& workingDir)
{
    const HostInstallation host = LookUpHost();
    if (!host.workingDir)
        return false;
    workingDir = *host.workingDir;
    return true;
}
