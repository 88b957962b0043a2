#include "app/App.h"
#include "engine/platform/ExecutablePathQuery.h"

wxString GetExecutablePath()
{
    static wxString s_path;
    static bool s_known = false;
    if (!s_known)
    {
        s_path = QueryExecutablePath();
        s_known = true;
    }
    return s_path;
}
