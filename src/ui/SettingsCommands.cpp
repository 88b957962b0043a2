#include <wx/combobox.h>

#include "app/App.h"
#include "platform/HostLookup.h"
#include "ui/MainFrame.h"
#include "ui/SettingsSaveError.h"
#include "settings/Settings.h"

namespace
{
// An index the list does not have leaves the choice with no selection.
void SelectIndex(wxChoice* choice, long index)
{
    const bool valid = index >= 0 && index < static_cast<long>(choice->GetCount());
    choice->SetSelection(valid ? static_cast<int>(index) : wxNOT_FOUND);
}
}

void MainFrame::LoadSettings()
{
    // The command line's values count for this run only: the store keeps what it read.
    const Settings settings =
        ApplyCommandLine(ReadSettings(*wxConfigBase::Get()), wxGetApp().GetCommandLine());
    m_link.SetCharset(settings.charset);
    m_monitor.SetRetryUntilSent(settings.unattended);

    // A host that records no readable working directory still gets the file name: the path
    // then points at the root folder, where the monitor polls in vain.
    if (!settings.nowPlaying.empty())
    {
        m_monitor.SetPath(settings.nowPlaying);
    }
    else if (IsHostInstalled())
    {
        wxString workingDir;
        ReadHostWorkingDir(workingDir);
        m_monitor.SetPath(workingDir + "/CurrentSong.txt");
    }

    SelectIndex(m_delay, settings.delay ? settings.delay->ChoiceIndex() : wxNOT_FOUND);
    m_psText->SetValue(settings.ps);
    m_rtText->SetValue(settings.rt);
    if (settings.split)
        m_splitPs->SetValue(true);
    else
        m_scrollPs->SetValue(true);
    m_staticText->SetValue(settings.staticText);
    m_sendCurrent->SetValue(settings.sendCurrent);
    if (settings.sendToPs)
        m_sendToPs->SetValue(true);
    else
        m_sendToRt->SetValue(true);
    m_comPort->SetValue(settings.comPort);
    SelectIndex(m_protocol, settings.protocol ? ToChoiceIndex(*settings.protocol) : wxNOT_FOUND);
}

void MainFrame::OnSaveSettings(wxCommandEvent&)
{
    Settings settings;
    settings.ps = m_psText->GetValue();
    settings.delay = RdsDelay::FromChoiceIndex(m_delay->GetSelection());
    settings.split = m_splitPs->GetValue();
    settings.rt = m_rtText->GetValue();
    settings.staticText = m_staticText->GetValue();
    settings.sendCurrent = m_sendCurrent->GetValue();
    settings.sendToPs = m_sendToPs->GetValue();
    settings.comPort = m_comPort->GetValue();
    settings.protocol = ProtocolFromChoiceIndex(m_protocol->GetSelection());

    wxConfigBase& config = *wxConfigBase::Get();
    const bool written = WriteSettings(config, settings);
    if (!FlushSettings(config) || !written)
    {
        ShowSettingsNotSaved();
        return;
    }
    wxMessageBox(wxGetTranslation("Configuration saved"), "Telvio", wxOK | wxICON_INFORMATION);
}
