#include "engine/platform/HostLookup.h"

#include <string>

#include <wx/filefn.h>
#include <wx/fileconf.h>
#include <wx/mstream.h>
#include <wx/utils.h>

#include "engine/platform/RegularFileRead.h"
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

    std::string contents;
    if (ReadRegularFile(host.configFile, kMaxHostConfigBytes, contents) != RegularFileRead::Read)
        return host;
    wxMemoryInputStream input(contents.data(), contents.size());
    wxFileConfig config(input);
    config.SetExpandEnvVars(false);
    wxString value;
    if (config.Read("/WorkingDir", &value))
        host.workingDir = wxExpandEnvVars(value);
    return host;
}
