#include "app/App.h"

// The toolkit's application entry, without its wxGetApp(): the library defines that one, so that
// the tests, which bring their own entry, link the same App.
static wxAppConsole* CreateApp()
{
    wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "your program");
    // On the air, a toolkit consistency check (a damaged settings line, say) must not stop the
    // program with a dialog of its own. The tests keep these checks and fail on them.
    wxSetAssertHandler(nullptr);
    return new App;
}

static wxAppInitializer s_appInitializer(CreateApp);

int main(int argc, char** argv)
{
    wxDISABLE_DEBUG_SUPPORT();
    const int status = wxEntry(argc, argv);
    // Help, the version and a refused command line end the program with a status of their own.
    return App::GetCommandLineExit().value_or(status);
}
