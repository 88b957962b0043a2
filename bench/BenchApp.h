#pragma once

#include <wx/stdpaths.h>

#include "app/App.h"

// The program's application for benchmarks that build the window themselves: it only names the
// program, so the settings are looked for where the program looks for them.
class BenchApp : public App
{
public:
    bool OnInit() override
    {
        SetVendorName("Melvank");
        SetAppName("Telvio");
        wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
        return true;
    }
};
