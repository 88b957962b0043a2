#include <wx/config.h>
#include <wx/filename.h>

#include "app/App.h"
#include "engine/languages/LanguageList.h"
#include "ui/MainFrame.h"
#include "engine/settings/Settings.h"
#include "ui/SettingsSaveError.h"

wxMenu* MainFrame::CreateLanguageMenu()
{
    wxMenu* menu = new wxMenu;
    const wxString dir = wxFileName(GetExecutablePath()).GetPath(wxPATH_GET_VOLUME);

    wxArrayString names;
    ListLanguages(dir, names, m_languageIds);

    const int current = wxGetApp().GetLanguage();
    for (size_t i = 0; i < names.size(); ++i)
    {
        const int id = ID_LANGUAGE_FIRST + static_cast<int>(i);
        menu->AppendRadioItem(id, names[i], wxEmptyString);
        if (m_languageIds[i] == current)
            menu->Check(id, true);
    }
    return menu;
}

void MainFrame::OnLanguage(wxCommandEvent& event)
{
    const size_t index = static_cast<size_t>(event.GetId() - ID_LANGUAGE_FIRST);
    if (index >= m_languageIds.size())
        return;

    // Stored at once, into the file as it is on disk: the choice holds for the next start
    // whatever the answer below. A choice that could not be stored would not hold, so there is
    // nothing to quit for. The store in memory follows, so that Save Settings keeps it.
    const long language = m_languageIds[index];
    if (!StoreLanguage(GetSettingsFilePath(), language))
    {
        ShowSettingsNotSaved();
        return;
    }
    WriteLanguage(*wxConfigBase::Get(), language);

    const int answer = wxMessageBox(
        wxGetTranslation("The change of language will take effect the next time you start the "
                         "application\nDo you want to exit now?"),
        wxTheApp->GetAppName(), wxYES_NO | wxICON_QUESTION);
    if (answer == wxYES)
        Close();
}
