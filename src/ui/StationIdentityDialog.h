#pragma once

#include <wx/dialog.h>

#include "engine/encoder/StationIdentity.h"

class wxChoice;
class wxTextCtrl;

// Edits the station's identity: PI, PTY, PTYN, TP, TA, MS and DI. Every field may be left
// "not sent", so the encoder keeps its own value. OK is refused while the PI is not four hex
// digits.
class StationIdentityDialog : public wxDialog
{
public:
    StationIdentityDialog(wxWindow* parent, const StationIdentity& identity);

    StationIdentity GetIdentity() const;

private:
    void OnOk(wxCommandEvent& event);

    wxTextCtrl* m_pi;
    wxChoice* m_pty;
    wxTextCtrl* m_ptyn;
    wxChoice* m_tp;
    wxChoice* m_ta;
    wxChoice* m_ms;
    wxChoice* m_di;
};
