#include <wx/combobox.h>

#include "ui/MainFrame.h"
#include "ui/IgnoredSettingsNotice.h"
#include "ui/SettingsSaveError.h"
#include "engine/settings/Settings.h"

namespace
{
void MoveSetting(bool toControl, wxTextCtrl* control, wxString& value)
{
    if (toControl)
        control->SetValue(value);
    else
        value = control->GetValue();
}

void MoveSetting(bool toControl, wxComboBox* control, wxString& value)
{
    if (toControl)
        control->SetValue(value);
    else
        value = control->GetValue();
}

void MoveSetting(bool toControl, wxCheckBox* control, bool& value)
{
    if (toControl)
        control->SetValue(value);
    else
        value = control->GetValue();
}

// A pair of radio buttons: the first selected means true.
void MoveSetting(bool toControl, wxRadioButton* whenTrue, wxRadioButton* whenFalse, bool& value)
{
    if (toControl)
        (value ? whenTrue : whenFalse)->SetValue(true);
    else
        value = whenTrue->GetValue();
}

// An index the list does not have leaves the choice with no selection.
void SelectIndex(wxChoice* choice, long index)
{
    const bool valid = index >= 0 && index < static_cast<long>(choice->GetCount());
    choice->SetSelection(valid ? static_cast<int>(index) : wxNOT_FOUND);
}

void MoveSetting(bool toControl, wxChoice* control, std::optional<RdsDelay>& value)
{
    if (toControl)
        SelectIndex(control, value ? value->ChoiceIndex() : wxNOT_FOUND);
    else
        value = RdsDelay::FromChoiceIndex(control->GetSelection());
}

void MoveSetting(bool toControl, wxChoice* control, std::optional<EncoderProtocol>& value)
{
    if (toControl)
        SelectIndex(control, value ? ToChoiceIndex(*value) : wxNOT_FOUND);
    else
        value = ProtocolFromChoiceIndex(control->GetSelection());
}
}

void MainFrame::TransferSettings(Transfer direction, Settings& settings)
{
    const bool toControls = direction == Transfer::ToControls;
    MoveSetting(toControls, m_delay, settings.delay);
    MoveSetting(toControls, m_psText, settings.ps);
    MoveSetting(toControls, m_rtText, settings.rt);
    MoveSetting(toControls, m_splitPs, m_scrollPs, settings.split);
    MoveSetting(toControls, m_staticText, settings.staticText);
    MoveSetting(toControls, m_sendCurrent, settings.sendCurrent);
    MoveSetting(toControls, m_sendToPs, m_sendToRt, settings.sendToPs);
    MoveSetting(toControls, m_comPort, settings.comPort);
    MoveSetting(toControls, m_protocol, settings.protocol);
}

void MainFrame::LoadSettings()
{
    // The run configuration holds the stored settings with this run's command line on top;
    // the store keeps what it read.
    const RunConfiguration& run = m_setup.run;
    m_station.Configure(run);
    // Keys whose values could not be used stand at their defaults: said once the window is up.
    if (!run.problems.empty())
        CallAfter([this] { ReportIgnoredSettings(*this, m_setup.run.problems); });

    Settings settings = run.settings;
    TransferSettings(Transfer::ToControls, settings);
}

void MainFrame::OnSaveSettings(wxCommandEvent&)
{
    Settings settings;
    TransferSettings(Transfer::FromControls, settings);
    settings.identity = m_station.GetLinkSettings().identity;
    settings.messages = m_station.GetMessages();
    settings.rotateTitleSeconds = m_station.GetRotateTitleSeconds();

    wxConfigBase& config = *wxConfigBase::Get();
    const bool written = WriteSettings(config, settings);
    if (!FlushSettings(config) || !written)
    {
        ShowSettingsNotSaved();
        return;
    }
    wxMessageBox(wxGetTranslation("Configuration saved"), "Telvio", wxOK | wxICON_INFORMATION);
}
