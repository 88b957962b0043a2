// Entry of the window tests: a real toolkit application on the X display (Xvfb in CI), with
// every unexpected message box turned into a test failure instead of a hang.
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>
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
    return result;
}
