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

wxIMPLEMENT_WXWIN_MAIN
