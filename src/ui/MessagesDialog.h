#pragma once

#include <array>
#include <vector>

#include <wx/dialog.h>

#include "engine/station/MessageSchedule.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxSpinCtrl;
class wxTextCtrl;

// Edits the station's scheduled messages: a list with Add, Remove, Move up and Move down, and
// below it the fields of the message selected there (its text, where it goes, the days, the
// hours, how long it stays on air, instead of the title), plus the title's time between
// messages. Every control is reached with the keyboard and named for a screen reader. OK is
// refused while a message has no text or hours that cannot be read.
class MessagesDialog : public wxDialog
{
public:
    MessagesDialog(wxWindow* parent, const std::vector<ScheduledMessage>& messages,
                   int rotateTitleSeconds);

    std::vector<ScheduledMessage> GetMessages() const;
    int GetRotateTitleSeconds() const;

    // The controls' names (wxWindow::GetName), for finding them.
    static constexpr const char* kListName = "messages";

private:
    void OnAdd(wxCommandEvent& event);
    void OnRemove(wxCommandEvent& event);
    void OnMoveUp(wxCommandEvent& event);
    void OnMoveDown(wxCommandEvent& event);
    void OnSelect(wxCommandEvent& event);
    void OnFieldChanged(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

    void Move(int by);
    void ShowSelected();
    void RefreshList();
    wxString Describe(std::size_t index) const;

    // The messages as edited; their hours as typed, read when OK is pressed.
    std::vector<ScheduledMessage> m_messages;
    std::vector<wxString> m_hours;
    bool m_showing = false;  // the fields are being filled, not edited

    wxListBox* m_list;
    wxButton* m_remove;
    wxButton* m_up;
    wxButton* m_down;
    wxTextCtrl* m_text;
    wxChoice* m_target;
    std::array<wxCheckBox*, 7> m_days;  // Monday first
    wxTextCtrl* m_hoursText;
    wxSpinCtrl* m_seconds;
    wxCheckBox* m_instead;
    wxSpinCtrl* m_titleSeconds;
};
