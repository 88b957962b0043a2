#include "platform/HostLookup.h"

#include <wx/filefn.h>
#include <wx/fileconf.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>
#include <wx/wfstream.h>

namespace
{
wxString ConfigHome()
{
    wxString home;
    if (wxGetEnv("XDG_CONFIG_HOME", &home) && !home.empty())
        return home;
    return wxGetHomeDir() + "/.config";
}

wxArrayString ConfigDirs()
{
    wxString dirs;
    if (!wxGetEnv("XDG_CONFIG_DIRS", &dirs) || dirs.empty())
        dirs = "/etc/xdg";
    return wxStringTokenize(dirs, ":", wxTOKEN_STRTOK);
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
