#pragma once

#include <wx/config.h>

#include "app/App.h"
#include "engine/settings/ApplicationIdentity.h"

// The program's application for benchmarks that build the window themselves: it only names the
// program, so the settings are looked for where the program looks for them.
class BenchApp : public App
{
public:
    bool OnInit() override
    {
        SetApplicationIdentity(*this);
        SetRunConfiguration(MakeRunConfiguration(*wxConfigBase::Get(), GetCommandLine()));
        return true;
    }
};
