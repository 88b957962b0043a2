#include "service/ServiceApp.h"

static wxAppConsole* CreateApp()
{
    wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "telviod");
    // A toolkit consistency check must never stop a service that is on the air.
    wxSetAssertHandler(nullptr);
    return new ServiceApp;
}

static wxAppInitializer s_appInitializer(CreateApp);

int main(int argc, char** argv)
{
    wxDISABLE_DEBUG_SUPPORT();
    const int status = wxEntry(argc, argv);
    return ServiceApp::GetEarlyExit().value_or(status);
}
