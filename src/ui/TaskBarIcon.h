#pragma once

#include <wx/taskbar.h>

// The notification-area icon that stands for the hidden main window.
class TaskBarIcon : public wxTaskBarIcon
{
protected:
    wxMenu* CreatePopupMenu() override;

private:
    void OnRestore(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();
};
