#include "engine/languages/HelpBookPath.h"

#include <wx/filename.h>

wxString FindHelpBook(const wxString& exeDir, const wxString& canonical)
{
    const wxFileName besideExecutable(exeDir, "Telvio.htb");
    if (!canonical.empty())
    {
        wxFileName inPack(besideExecutable);
        inPack.AppendDir("Lang");
        inPack.AppendDir(canonical);
        if (inPack.FileExists())
            return inPack.GetFullPath();
    }
    return besideExecutable.GetFullPath();
}
