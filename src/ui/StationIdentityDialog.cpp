#include "ui/StationIdentityDialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ui/AccessibleNames.h"

namespace
{
constexpr int kBorder = 5;

// A choice whose first entry is "not sent" and whose others are the numbers first to last.
wxChoice* MakeNumberChoice(wxWindow* parent, int first, int last, const std::optional<int>& value)
{
    wxChoice* choice = new wxChoice(parent, wxID_ANY);
    choice->Append(wxGetTranslation("(not sent)"));
    for (int number = first; number <= last; ++number)
        choice->Append(wxString::Format("%d", number));
    choice->SetSelection(value ? *value - first + 1 : 0);
    return choice;
}

// "not sent", then the words for off and on.
wxChoice* MakeFlagChoice(wxWindow* parent, const wxString& off, const wxString& on,
                         const std::optional<bool>& value)
{
    wxChoice* choice = new wxChoice(parent, wxID_ANY);
    choice->Append(wxGetTranslation("(not sent)"));
    choice->Append(off);
    choice->Append(on);
    choice->SetSelection(value ? (*value ? 2 : 1) : 0);
    return choice;
}

std::optional<int> ChosenNumber(const wxChoice* choice, int first)
{
    const int selection = choice->GetSelection();
    if (selection <= 0)
        return std::nullopt;
    return first + selection - 1;
}

std::optional<bool> ChosenFlag(const wxChoice* choice)
{
    const int selection = choice->GetSelection();
    if (selection <= 0)
        return std::nullopt;
    return selection == 2;
}

// The label and the control in one row; the screen reader hears the control by that name.
void AddRow(wxWindow* parent, wxFlexGridSizer* grid, const wxString& label, wxWindow* control,
            const wxString& name)
{
    grid->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxALL,
              kBorder);
    grid->Add(control, 1, wxEXPAND | wxALL, kBorder);
    SetAccessibleName(control, name);
}
}

StationIdentityDialog::StationIdentityDialog(wxWindow* parent, const StationIdentity& identity)
    : wxDialog(parent, wxID_ANY, wxGetTranslation("Station identity"))
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    wxStaticText* note = new wxStaticText(
        this, wxID_ANY,
        wxGetTranslation("Sent to PIRA and UECP encoders at the first send after connecting "
                         "and whenever a value changes. A field left \"(not sent)\" keeps the "
                         "encoder's own value. PCS-Electronics frames carry none of these: such "
                         "an encoder keeps its own setup."));
    note->Wrap(FromDIP(420));
    top->Add(note, 0, wxALL, 2 * kBorder);

    wxFlexGridSizer* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);

    m_pi = new wxTextCtrl(this, wxID_ANY, identity.pi ? FormatPi(*identity.pi) : wxString());
    m_pi->SetMaxLength(4);
    AddRow(this, grid, wxGetTranslation("&PI (four hex digits, empty: not sent):"), m_pi,
           wxGetTranslation("PI code"));

    m_pty = MakeNumberChoice(this, 0, 31, identity.pty);
    AddRow(this, grid, wxGetTranslation("PT&Y (programme type):"), m_pty,
           wxGetTranslation("Programme type"));

    m_ptyn = new wxTextCtrl(this, wxID_ANY, identity.ptyn.value_or(wxString()));
    m_ptyn->SetMaxLength(kPtynLength);
    AddRow(this, grid, wxGetTranslation("PTY&N (up to 8 characters, empty: not sent):"), m_ptyn,
           wxGetTranslation("Programme type name"));

    m_tp = MakeFlagChoice(this, wxGetTranslation("Off"), wxGetTranslation("On"), identity.tp);
    AddRow(this, grid, wxGetTranslation("&TP (traffic programme):"), m_tp,
           wxGetTranslation("Traffic programme"));

    m_ta = MakeFlagChoice(this, wxGetTranslation("Off"), wxGetTranslation("On"), identity.ta);
    AddRow(this, grid, wxGetTranslation("T&A (traffic announcement):"), m_ta,
           wxGetTranslation("Traffic announcement"));

    m_ms = MakeFlagChoice(this, wxGetTranslation("Speech"), wxGetTranslation("Music"),
                          identity.ms);
    AddRow(this, grid, wxGetTranslation("&MS (music or speech):"), m_ms,
           wxGetTranslation("Music or speech"));

    m_di = MakeNumberChoice(this, 0, 15, identity.di);
    AddRow(this, grid, wxGetTranslation("&DI (decoder information):"), m_di,
           wxGetTranslation("Decoder information"));

    top->Add(grid, 1, wxEXPAND | wxALL, kBorder);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 2 * kBorder);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, &StationIdentityDialog::OnOk, this, wxID_OK);
    m_pi->SetFocus();
}

StationIdentity StationIdentityDialog::GetIdentity() const
{
    StationIdentity identity;
    identity.pi = ParsePi(m_pi->GetValue());
    identity.pty = ChosenNumber(m_pty, 0);
    if (!m_ptyn->GetValue().empty())
        identity.ptyn = ParsePtyn(m_ptyn->GetValue());
    identity.tp = ChosenFlag(m_tp);
    identity.ta = ChosenFlag(m_ta);
    identity.ms = ChosenFlag(m_ms);
    identity.di = ChosenNumber(m_di, 0);
    return identity;
}

void StationIdentityDialog::OnOk(wxCommandEvent& event)
{
    const wxString pi = wxString(m_pi->GetValue()).Trim(true).Trim(false);
    if (!pi.empty() && !ParsePi(pi))
    {
        wxMessageBox(wxGetTranslation("The PI must be four hex digits, such as C201, or empty."),
                     GetTitle(), wxOK | wxICON_WARNING, this);
        m_pi->SetFocus();
        return;
    }
    event.Skip();
}
