#pragma once

#include <wx/wx.h>
#include <wx/intl.h>

class HelpBookController;

// Brings the program up (host check, locale, help, main window) and takes it down.
class App : public wxApp
{
public:
    App();

    bool OnInit() override;
    int OnExit() override;

    wxLocale& GetLocale() { return m_locale; }
    HelpBookController* GetHelpController() { return m_help; }

private:
    wxLocale m_locale;
    HelpBookController* m_help;
};

wxDECLARE_APP(App);

// The full path of the running executable, asked of the system once per run.
wxString GetExecutablePath();
