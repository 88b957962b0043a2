#include "ui/Settings.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

Settings ReadSettings(wxConfigBase& config)
{
    Settings settings;
    config.Read("ps", &settings.ps);
    config.Read("delay", &settings.delay);
    config.Read("split", &settings.split);
    config.Read("rt", &settings.rt);
    config.Read("staticText", &settings.staticText);
    config.Read("sendCurrent", &settings.sendCurrent);
    config.Read("sendToPs", &settings.sendToPs);
    config.Read("comPort", &settings.comPort);
    config.Read("protocol", &settings.protocol);
    return settings;
}

bool WriteSettings(wxConfigBase& config, const Settings& settings)
{
    bool written = config.Write("ps", settings.ps);
    written = config.Write("delay", settings.delay) && written;
    written = config.Write("split", settings.split) && written;
    written = config.Write("rt", settings.rt) && written;
    written = config.Write("staticText", settings.staticText) && written;
    written = config.Write("sendCurrent", settings.sendCurrent) && written;
    written = config.Write("sendToPs", settings.sendToPs) && written;
    written = config.Write("comPort", settings.comPort) && written;
    written = config.Write("protocol", settings.protocol) && written;
    return FlushSettings(config) && written;
}

bool FlushSettings(wxConfigBase& config)
{
    // The toolkit writes the file through a temporary one and renames it, but it does not
    // create a missing configuration folder.
    const wxString folder = wxStandardPaths::Get().GetUserConfigDir();
    if (!wxFileName::DirExists(folder) && !wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL))
        return false;
    return config.Flush();
}
