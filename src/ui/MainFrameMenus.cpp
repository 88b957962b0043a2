#include "ui/MainFrame.h"

namespace
{
// A menu label with its accelerator; the accelerator text itself is never translated.
wxString WithAccelerator(const char* label, const char* accelerator)
{
    return wxGetTranslation(label) + "\t" + accelerator;
}

void AppendItem(wxMenu* menu, int id, const wxString& label)
{
    menu->Append(new wxMenuItem(menu, id, label, wxEmptyString, wxITEM_NORMAL));
}
}

void MainFrame::CreateMenus()
{
    m_menuBar = new wxMenuBar(0);

    wxMenu* fileMenu = new wxMenu;
    AppendItem(fileMenu, wxID_SAVE, WithAccelerator("&Save Settings", "Ctrl+S"));
    AppendItem(fileMenu, ID_HIDE_WINDOW, WithAccelerator("&Hide window", "Ctrl+H"));
    fileMenu->AppendSeparator();
    AppendItem(fileMenu, wxID_EXIT, WithAccelerator("&Exit", "Alt+F4"));
    m_menuBar->Append(fileMenu, wxGetTranslation("&File"));

    m_menuBar->Append(CreateLanguageMenu(), wxGetTranslation("&Language"));

    wxMenu* helpMenu = new wxMenu;
    AppendItem(helpMenu, wxID_HELP, wxGetTranslation("&Contents\tF1"));
    AppendItem(helpMenu, wxID_ABOUT, wxGetTranslation("&About..."));
    m_menuBar->Append(helpMenu, "&Help");

    SetMenuBar(m_menuBar);
}
