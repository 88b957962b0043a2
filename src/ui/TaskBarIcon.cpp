#include "ui/TaskBarIcon.h"

#include <wx/app.h>
#include <wx/menu.h>

#include "ui/ControlIds.h"

wxBEGIN_EVENT_TABLE(TaskBarIcon, wxTaskBarIcon)
    EVT_MENU(ID_RESTORE, TaskBarIcon::OnRestore)
wxEND_EVENT_TABLE()

wxMenu* TaskBarIcon::CreatePopupMenu()
{
    wxMenu* menu = new wxMenu;
    menu->Append(ID_RESTORE, wxGetTranslation("&Restore"), wxEmptyString);
    return menu;
}

void TaskBarIcon::OnRestore(wxCommandEvent&)
{
    RemoveIcon();
    if (wxWindow* top = wxTheApp->GetTopWindow())
        top->Show(true);
}
