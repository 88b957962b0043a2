#include "engine/station/HostSearchText.h"

#include <wx/translation.h>

wxString DescribeHostSearch(const wxString& userFolder, const wxArrayString& systemFolders)
{
    wxString places = userFolder;
    for (const wxString& folder : systemFolders)
        places += ", " + folder;
    return wxString::Format(wxGetTranslation("Telvio looked for Melvank/Aircue.conf in: %s.\n"
                                             "Another playout program will do: name its "
                                             "now-playing file with nowplaying=FILE in "
                                             "Telvio.conf, or start Telvio with "
                                             "--now-playing=FILE."),
                            places);
}
