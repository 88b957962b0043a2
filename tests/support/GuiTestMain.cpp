// Entry of the window tests: a real toolkit application on the X display (Xvfb in CI), with
// every unexpected message box turned into a test failure instead of a hang.
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/modalhook.h>

#include "app/App.h"
#include "engine/settings/ApplicationIdentity.h"

namespace
{
// The start-up the tests need, without the host check or the window: each test builds what it
// looks at.
class TestApp : public App
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        SetApplicationIdentity(*this);
        return true;
    }
};

// Called only when no wxTEST_DIALOG expectation took the box: fail, and close it at once.
class UnexpectedDialogHook : public wxModalDialogHook
{
protected:
    int Enter(wxDialog* dialog) override
    {
        wxString text = dialog->GetTitle();
        if (wxMessageDialog* box = dynamic_cast<wxMessageDialog*>(dialog))
            text += ": " + box->GetMessage();
        ADD_FAILURE() << "unexpected modal dialog " << text.utf8_string();
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

void ReportAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str(), line)
        << "toolkit assertion in " << func.utf8_string() << ": " << cond.utf8_string() << " "
        << msg.utf8_string();
}

// The window tests never start a program of the machine's to open a page (the accessibility
// test installs a web browser; an editor that opens text opens HTML too): every desktop entry
// that opens files or addresses of some type is overridden, in a data folder of the tests' own,
// by one of the same name that says it is hidden. The toolkit reads the folder once, at
// its start, so this comes first. Returns the folder, for removal at the end.
wxString HideWebBrowsers()
{
    char folder[] = "/tmp/telvio-gui-data-XXXXXX";
    if (!mkdtemp(folder))
        return wxString();
    wxString systemFolders;
    if (!wxGetEnv("XDG_DATA_DIRS", &systemFolders) || systemFolders.empty())
        systemFolders = "/usr/local/share:/usr/share";
    const wxString hidden = wxString(folder) + "/applications";
    wxFileName::Mkdir(hidden, 0700);
    for (const wxString& systemFolder : wxSplit(systemFolders, ':'))
    {
        if (!wxDir::Exists(systemFolder + "/applications"))
            continue;
        wxArrayString entries;
        wxDir::GetAllFiles(systemFolder + "/applications", &entries, "*.desktop", wxDIR_FILES);
        for (const wxString& entry : entries)
        {
            wxString text;
            wxFFile(entry).ReadAll(&text);
            if (text.Contains("MimeType="))
                wxFFile(hidden + "/" + wxFileName(entry).GetFullName(), "w")
                    .Write("[Desktop Entry]\nType=Application\nName=Hidden\nHidden=true\n");
        }
    }
    wxSetEnv("XDG_DATA_HOME", folder);
    return folder;
}

bool IsListingOnly(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    return false;
}
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (IsListingOnly(argc, argv))
        return RUN_ALL_TESTS();

    const wxString dataHome = HideWebBrowsers();
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv))
    {
        std::fprintf(stderr, "cannot start the toolkit: no X server (Xvfb) answers on DISPLAY=%s\n",
                     std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(unset)");
        return 1;
    }
    wxSetAssertHandler(ReportAssert);
    // Toolkit log messages go to the test output; the default target would collect them into a
    // modal box at shutdown, after the tests, where nothing answers it.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    UnexpectedDialogHook unexpected;
    unexpected.Register();

    int result = 1;
    if (wxTheApp->CallOnInit())
    {
        result = RUN_ALL_TESTS();
        wxTheApp->OnExit();
    }
    unexpected.Unregister();
    wxEntryCleanup();
    if (!dataHome.empty())
        wxFileName::Rmdir(dataHome, wxPATH_RMDIR_RECURSIVE);
    return result;
}
