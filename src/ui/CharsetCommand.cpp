#include <wx/config.h>

#include "engine/settings/Settings.h"
#include "ui/MainFrame.h"
#include "ui/SettingsSaveError.h"

namespace
{
TextCharset CharsetOfItem(int id)
{
    return id == ID_CHARSET_RDS ? TextCharset::Rds : TextCharset::Latin1;
}
}

void MainFrame::OnCharset(wxCommandEvent& event)
{
    const TextCharset charset = CharsetOfItem(event.GetId());
    LinkSettings link = m_station.GetLinkSettings();
    if (link.charset == charset)
        return;
    // Stored into the file as it is on disk: the choice holds for the next start without a
    // Save Settings, and one that could not be stored is not taken (the mark goes back).
    if (!StoreCharset(GetSettingsFilePath(), charset))
    {
        ShowSettingsNotSaved();
        return;
    }
    WriteCharset(*wxConfigBase::Get(), charset);
    link.charset = charset;
    m_station.SetLinkSettings(link);
    m_setup.run.settings.charset = charset;
}

void MainFrame::OnUpdateCharset(wxUpdateUIEvent& event)
{
    const bool inForce = m_station.GetLinkSettings().charset == CharsetOfItem(event.GetId());
    // A radio item is only ever checked: the set in force checks its own item.
    if (inForce)
        event.Check(true);
}
