#include "ui/MainFrame.h"

namespace
{
// A translated menu label with its accelerator; the accelerator text itself is never translated.
wxString WithAccelerator(const wxString& label, const char* accelerator)
{
    return label + "\t" + accelerator;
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
    AppendItem(fileMenu, wxID_SAVE, WithAccelerator(wxGetTranslation("&Save Settings"), "Ctrl+S"));
    AppendItem(fileMenu, ID_STATION_IDENTITY,
               WithAccelerator(wxGetTranslation("Station &identity..."), "Ctrl+I"));
    AppendItem(fileMenu, ID_MESSAGES, WithAccelerator(wxGetTranslation("&Messages..."), "Ctrl+M"));
    AppendItem(fileMenu, ID_HIDE_WINDOW, WithAccelerator(wxGetTranslation("&Hide window"), "Ctrl+H"));
    fileMenu->AppendSeparator();
    AppendItem(fileMenu, wxID_EXIT, WithAccelerator(wxGetTranslation("&Exit"), "Alt+F4"));
    m_menuBar->Append(fileMenu, wxGetTranslation("&File"));

    m_menuBar->Append(CreateLanguageMenu(), wxGetTranslation("&Language"));

    wxMenu* helpMenu = new wxMenu;
    AppendItem(helpMenu, wxID_HELP, wxGetTranslation("&Contents\tF1"));
    AppendItem(helpMenu, wxID_ABOUT, wxGetTranslation("&About..."));
    m_menuBar->Append(helpMenu, "&Help");

    SetMenuBar(m_menuBar);
}
