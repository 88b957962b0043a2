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

// The two sets as radio items, the run's checked; the mark then follows the station
// (OnUpdateCharset).
wxMenu* MainFrame::CreateCharsetMenu()
{
    wxMenu* menu = new wxMenu;
    menu->AppendRadioItem(ID_CHARSET_RDS, wxGetTranslation("&RDS character table"));
    menu->AppendRadioItem(ID_CHARSET_LATIN1, wxGetTranslation("&ISO-8859-1 (Latin-1)"));
    const bool rds = m_setup.run.settings.charset == TextCharset::Rds;
    menu->Check(rds ? ID_CHARSET_RDS : ID_CHARSET_LATIN1, true);
    return menu;
}

void MainFrame::CreateMenus()
{
    m_menuBar = new wxMenuBar(0);

    wxMenu* fileMenu = new wxMenu;
    AppendItem(fileMenu, wxID_SAVE, WithAccelerator(wxGetTranslation("&Save Settings"), "Ctrl+S"));
    AppendItem(fileMenu, ID_STATION_IDENTITY,
               WithAccelerator(wxGetTranslation("Station &identity..."), "Ctrl+I"));
    AppendItem(fileMenu, ID_MESSAGES, WithAccelerator(wxGetTranslation("&Messages..."), "Ctrl+M"));
    fileMenu->Append(ID_CHARSET_MENU, wxGetTranslation("&Character set"), CreateCharsetMenu());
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
