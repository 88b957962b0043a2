#include "ui/MessagesDialog.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/encoder/RtPlusTags.h"
#include "ui/AccessibleNames.h"

namespace
{
constexpr int kBorder = 5;

// Monday first, as a week reads; struct tm counts from Sunday.
constexpr int s_weekOrder[7] = {1, 2, 3, 4, 5, 6, 0};

// The label and the control in one row; the screen reader hears the control by that name.
void AddRow(wxWindow* parent, wxFlexGridSizer* grid, const wxString& label, wxWindow* control,
            const wxString& name)
{
    grid->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxALL,
              kBorder);
    grid->Add(control, 1, wxEXPAND | wxALL, kBorder);
    SetAccessibleName(control, name);
}

wxButton* AddButton(wxWindow* parent, wxSizer* sizer, const wxString& label, const char* name)
{
    wxButton* button = new wxButton(parent, wxID_ANY, label);
    button->SetName(name);
    sizer->Add(button, 0, wxEXPAND | wxBOTTOM, kBorder);
    return button;
}
}

MessagesDialog::MessagesDialog(wxWindow* parent, const std::vector<ScheduledMessage>& messages,
                               int rotateTitleSeconds)
    : wxDialog(parent, wxID_ANY, wxGetTranslation("Messages"), wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_messages(messages)
{
    for (const ScheduledMessage& message : m_messages)
        m_hours.push_back(FormatMessageHours(message.schedule.hours));

    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    wxStaticText* note = new wxStaticText(
        this, wxID_ANY,
        wxGetTranslation("While a song plays, the title stays on air for its time, then each "
                         "message active by this computer's clock for its own, and round "
                         "again. With no active message the title stays on air."));
    note->Wrap(FromDIP(460));
    top->Add(note, 0, wxALL, 2 * kBorder);

    wxBoxSizer* listRow = new wxBoxSizer(wxHORIZONTAL);
    m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(340, 140)));
    m_list->SetName(kListName);
    SetAccessibleName(m_list, wxGetTranslation("Messages"));
    listRow->Add(m_list, 1, wxEXPAND | wxALL, kBorder);
    wxBoxSizer* buttons = new wxBoxSizer(wxVERTICAL);
    wxButton* add = AddButton(this, buttons, wxGetTranslation("&Add"), "add");
    m_remove = AddButton(this, buttons, wxGetTranslation("&Remove"), "remove");
    m_up = AddButton(this, buttons, wxGetTranslation("Move &up"), "up");
    m_down = AddButton(this, buttons, wxGetTranslation("Move do&wn"), "down");
    listRow->Add(buttons, 0, wxALL, kBorder);
    top->Add(listRow, 1, wxEXPAND);

    wxFlexGridSizer* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    m_text = new wxTextCtrl(this, wxID_ANY);
    m_text->SetName("text");
    m_text->SetMaxLength(kRadioTextLength);
    AddRow(this, grid, wxGetTranslation("Message &text:"), m_text,
           wxGetTranslation("Message text"));

    m_target = new wxChoice(this, wxID_ANY);
    m_target->SetName("target");
    m_target->Append(wxGetTranslation("RadioText"));
    m_target->Append(wxGetTranslation("PS"));
    AddRow(this, grid, wxGetTranslation("&Goes to:"), m_target, wxGetTranslation("Goes to"));

    const wxString dayNames[7] = {wxGetTranslation("Mon"), wxGetTranslation("Tue"),
                                  wxGetTranslation("Wed"), wxGetTranslation("Thu"),
                                  wxGetTranslation("Fri"), wxGetTranslation("Sat"),
                                  wxGetTranslation("Sun")};
    const wxString fullDayNames[7] = {
        wxGetTranslation("Monday"),   wxGetTranslation("Tuesday"), wxGetTranslation("Wednesday"),
        wxGetTranslation("Thursday"), wxGetTranslation("Friday"),  wxGetTranslation("Saturday"),
        wxGetTranslation("Sunday")};
    wxBoxSizer* days = new wxBoxSizer(wxHORIZONTAL);
    for (int i = 0; i < 7; ++i)
    {
        m_days[i] = new wxCheckBox(this, wxID_ANY, dayNames[i]);
        m_days[i]->SetName(wxString::Format("day%d", s_weekOrder[i]));
        SetAccessibleName(m_days[i], fullDayNames[i]);
        days->Add(m_days[i], 0, wxRIGHT, kBorder);
    }
    grid->Add(new wxStaticText(this, wxID_ANY, wxGetTranslation("Days:")), 0,
              wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    grid->Add(days, 1, wxEXPAND | wxALL, kBorder);

    m_hoursText = new wxTextCtrl(this, wxID_ANY);
    m_hoursText->SetName("hours");
    AddRow(this, grid, wxGetTranslation("&Hours (such as 06:00-10:00, empty: all day):"),
           m_hoursText, wxGetTranslation("Hours"));

    m_seconds = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               wxSP_ARROW_KEYS, 1, kLongestRotationSeconds,
                               kDefaultMessageSeconds);
    m_seconds->SetName("seconds");
    AddRow(this, grid, wxGetTranslation("&Seconds on air:"), m_seconds,
           wxGetTranslation("Seconds on air"));

    m_instead = new wxCheckBox(this, wxID_ANY,
                               wxGetTranslation("&Instead of the title (the title stays off air "
                                                "while this message is active)"));
    m_instead->SetName("instead");
    grid->AddSpacer(0);
    grid->Add(m_instead, 1, wxEXPAND | wxALL, kBorder);

    m_titleSeconds = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                    wxDefaultSize, wxSP_ARROW_KEYS, 1, kLongestRotationSeconds,
                                    rotateTitleSeconds);
    m_titleSeconds->SetName("titleSeconds");
    AddRow(this, grid, wxGetTranslation("Title's ti&me between messages (seconds):"),
           m_titleSeconds, wxGetTranslation("Title's time between messages"));
    top->Add(grid, 0, wxEXPAND | wxALL, kBorder);

    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 2 * kBorder);
    SetSizerAndFit(top);

    add->Bind(wxEVT_BUTTON, &MessagesDialog::OnAdd, this);
    m_remove->Bind(wxEVT_BUTTON, &MessagesDialog::OnRemove, this);
    m_up->Bind(wxEVT_BUTTON, &MessagesDialog::OnMoveUp, this);
    m_down->Bind(wxEVT_BUTTON, &MessagesDialog::OnMoveDown, this);
    m_list->Bind(wxEVT_LISTBOX, &MessagesDialog::OnSelect, this);
    m_text->Bind(wxEVT_TEXT, &MessagesDialog::OnFieldChanged, this);
    m_hoursText->Bind(wxEVT_TEXT, &MessagesDialog::OnFieldChanged, this);
    m_target->Bind(wxEVT_CHOICE, &MessagesDialog::OnFieldChanged, this);
    m_instead->Bind(wxEVT_CHECKBOX, &MessagesDialog::OnFieldChanged, this);
    m_seconds->Bind(wxEVT_SPINCTRL, &MessagesDialog::OnFieldChanged, this);
    m_seconds->Bind(wxEVT_TEXT, &MessagesDialog::OnFieldChanged, this);
    for (wxCheckBox* day : m_days)
        day->Bind(wxEVT_CHECKBOX, &MessagesDialog::OnFieldChanged, this);
    Bind(wxEVT_BUTTON, &MessagesDialog::OnOk, this, wxID_OK);

    RefreshList();
    if (!m_messages.empty())
        m_list->SetSelection(0);
    ShowSelected();
    m_list->SetFocus();
}

std::vector<ScheduledMessage> MessagesDialog::GetMessages() const
{
    std::vector<ScheduledMessage> messages = m_messages;
    for (std::size_t i = 0; i < messages.size(); ++i)
    {
        const wxString hours = wxString(m_hours[i]).Trim(true).Trim(false);
        messages[i].schedule.hours =
            hours.empty() ? std::vector<DayWindow>{DayWindow{}}
                          : ParseMessageHours(hours).value_or(messages[i].schedule.hours);
    }
    return messages;
}

int MessagesDialog::GetRotateTitleSeconds() const
{
    return m_titleSeconds->GetValue();
}

wxString MessagesDialog::Describe(std::size_t index) const
{
    const ScheduledMessage& message = m_messages[index];
    wxString when = FormatMessageDays(message.schedule.days);
    const wxString hours = wxString(m_hours[index]).Trim(true).Trim(false);
    if (!hours.empty())
        when += (when.empty() ? "" : " ") + hours;
    wxString text = message.text.empty() ? wxGetTranslation("(no text)") : message.text;
    if (message.target == MessageTarget::Ps)
        text += " [PS]";
    return when.empty() ? text : text + " (" + when + ")";
}

void MessagesDialog::RefreshList()
{
    const int selection = m_list->GetSelection();
    wxArrayString items;
    for (std::size_t i = 0; i < m_messages.size(); ++i)
        items.push_back(Describe(i));
    if (items.size() == m_list->GetCount())
    {
        // In place: rebuilding the list would move a screen reader's focus at each key typed.
        for (unsigned i = 0; i < items.size(); ++i)
            if (m_list->GetString(i) != items[i])
                m_list->SetString(i, items[i]);
        return;
    }
    m_list->Set(items);
    if (selection != wxNOT_FOUND && selection < static_cast<int>(items.size()))
        m_list->SetSelection(selection);
}

void MessagesDialog::ShowSelected()
{
    const int selection = m_list->GetSelection();
    const bool any = selection != wxNOT_FOUND;
    m_showing = true;
    ScheduledMessage message;
    wxString hours;
    if (any)
    {
        message = m_messages[selection];
        hours = m_hours[selection];
    }
    m_text->ChangeValue(message.text);
    m_target->SetSelection(message.target == MessageTarget::Ps ? 1 : 0);
    for (int i = 0; i < 7; ++i)
        m_days[i]->SetValue(message.schedule.days[s_weekOrder[i]]);
    m_hoursText->ChangeValue(hours);
    m_seconds->SetValue(message.seconds);
    m_instead->SetValue(message.insteadOfTitle);
    m_showing = false;

    for (wxWindow* field : std::initializer_list<wxWindow*>{m_text, m_target, m_hoursText,
                                                            m_seconds, m_instead, m_remove})
        field->Enable(any);
    for (wxCheckBox* day : m_days)
        day->Enable(any);
    m_up->Enable(any && selection > 0);
    m_down->Enable(any && selection + 1 < static_cast<int>(m_messages.size()));
}

void MessagesDialog::OnFieldChanged(wxCommandEvent&)
{
    const int selection = m_list->GetSelection();
    if (m_showing || selection == wxNOT_FOUND)
        return;
    ScheduledMessage& message = m_messages[selection];
    message.text = m_text->GetValue();
    message.target = m_target->GetSelection() == 1 ? MessageTarget::Ps : MessageTarget::RadioText;
    for (int i = 0; i < 7; ++i)
        message.schedule.days[s_weekOrder[i]] = m_days[i]->GetValue();
    m_hours[selection] = m_hoursText->GetValue();
    message.seconds = m_seconds->GetValue();
    message.insteadOfTitle = m_instead->GetValue();
    RefreshList();
}

void MessagesDialog::OnSelect(wxCommandEvent&)
{
    ShowSelected();
}

void MessagesDialog::OnAdd(wxCommandEvent&)
{
    m_messages.emplace_back();
    m_hours.emplace_back();
    RefreshList();
    m_list->SetSelection(static_cast<int>(m_messages.size()) - 1);
    ShowSelected();
    m_text->SetFocus();
}

void MessagesDialog::OnRemove(wxCommandEvent&)
{
    const int selection = m_list->GetSelection();
    if (selection == wxNOT_FOUND)
        return;
    m_messages.erase(m_messages.begin() + selection);
    m_hours.erase(m_hours.begin() + selection);
    m_list->Delete(selection);
    if (!m_messages.empty())
        m_list->SetSelection(std::min(selection, static_cast<int>(m_messages.size()) - 1));
    ShowSelected();
}

void MessagesDialog::Move(int by)
{
    const int from = m_list->GetSelection();
    const int to = from + by;
    if (from == wxNOT_FOUND || to < 0 || to >= static_cast<int>(m_messages.size()))
        return;
    std::swap(m_messages[from], m_messages[to]);
    std::swap(m_hours[from], m_hours[to]);
    RefreshList();
    m_list->SetSelection(to);
    ShowSelected();
}

void MessagesDialog::OnMoveUp(wxCommandEvent&)
{
    Move(-1);
}

void MessagesDialog::OnMoveDown(wxCommandEvent&)
{
    Move(1);
}

void MessagesDialog::OnOk(wxCommandEvent& event)
{
    for (std::size_t i = 0; i < m_messages.size(); ++i)
    {
        const wxString hours = wxString(m_hours[i]).Trim(true).Trim(false);
        wxString problem;
        if (wxString(m_messages[i].text).Trim().empty())
            problem = wxGetTranslation("Message %d has no text.");
        else if (!hours.empty() && !ParseMessageHours(hours))
            problem = wxGetTranslation(
                "The hours of message %d cannot be read: write them as 06:00-10:00, several "
                "separated by commas, or leave them empty for all day.");
        bool anyDay = false;
        for (bool day : m_messages[i].schedule.days)
            anyDay = anyDay || day;
        if (problem.empty() && !anyDay)
            problem = wxGetTranslation("Message %d has no day ticked.");
        if (problem.empty())
            continue;
        m_list->SetSelection(static_cast<int>(i));
        ShowSelected();
        wxMessageBox(wxString::Format(problem, static_cast<int>(i) + 1), GetTitle(),
                     wxOK | wxICON_WARNING, this);
        return;
    }
    event.Skip();
}
