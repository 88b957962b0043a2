#include "engine/platform/XdgConfigFolders.h"

#include <wx/tokenzr.h>
#include <wx/utils.h>

wxString GetUserConfigFolder()
{
    wxString home;
    if (wxGetEnv("XDG_CONFIG_HOME", &home) && home.StartsWith("/"))
        return home;
    return wxGetHomeDir() + "/.config";
}

wxArrayString GetSystemConfigFolders()
{
    wxString value;
    wxGetEnv("XDG_CONFIG_DIRS", &value);
    wxArrayString folders;
    for (const wxString& folder : wxStringTokenize(value, ":", wxTOKEN_STRTOK))
        if (folder.StartsWith("/"))
            folders.Add(folder);
    if (folders.empty())
        folders.Add("/etc/xdg");
    return folders;
}
