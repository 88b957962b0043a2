#include "engine/settings/ApplicationIdentity.h"

#include <wx/app.h>
#include <wx/stdpaths.h>

void SetApplicationIdentity(wxAppConsole& app)
{
    app.SetVendorName("Melvank");
    app.SetAppName("Telvio");
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
}
