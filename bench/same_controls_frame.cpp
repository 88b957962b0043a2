// The program's window without the program: the same controls, sizers, menus and status bar,
// laid out the same way, and nothing behind them (no settings, no port, no help, no icon, no
// accessible names, and no fitting of the text boxes to a large desktop font). It
// measures what the toolkit itself costs for this window, the yardstick for start-up time and
// memory beside the minimal frame. With "es" it reads the Spanish catalogs as a Spanish start
// does, so its labels are as long as the program's. With "--count-paints" it prints how often
// it drew in its first two seconds and ends, the anchor of the program's paint count.
#include <algorithm>
#include <memory>

#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/statbox.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>
#include <wx/wx.h>

#include "PaintCounter.h"

namespace
{
constexpr int kBorder = 5;
constexpr int kComboWidth = 110;

wxFlexGridSizer* CreateGrid(int columns)
{
    wxFlexGridSizer* grid = new wxFlexGridSizer(columns, 0, 0);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    return grid;
}

void AddLabel(wxWindow* parent, wxFlexGridSizer* grid, const wxString& text)
{
    grid->Add(new wxStaticText(parent, wxID_ANY, text), 0, wxALL | wxALIGN_CENTER_VERTICAL,
              kBorder);
}

void AddButton(wxWindow* parent, wxSizer* sizer, const wxString& label, int flags)
{
    sizer->Add(new wxButton(parent, wxID_ANY, label), 0, flags, kBorder);
}

void AddText(wxWindow* parent, wxFlexGridSizer* grid)
{
    grid->Add(new wxTextCtrl(parent, wxID_ANY, wxEmptyString), 0, wxEXPAND | wxALL, kBorder);
}

void AddItem(wxMenu* menu, const wxString& label, const char* accelerator)
{
    menu->Append(new wxMenuItem(menu, wxID_ANY, label + "\t" + accelerator));
}

class SameControlsFrame : public wxFrame
{
public:
    SameControlsFrame() : wxFrame(nullptr, wxID_ANY, "Telvio", wxDefaultPosition, wxSize(400, 369))
    {
        CreateControls();
        CreateMenus();
        CreateStatusBar(1, wxSTB_SIZEGRIP, wxID_ANY);
        Fit();
        const wxSize fitted = GetSize();
        SetSizeHints(fitted.GetWidth(), fitted.GetHeight(), -1, fitted.GetHeight());
    }

private:
    void CreateControls()
    {
        wxBoxSizer* frameSizer = new wxBoxSizer(wxVERTICAL);
        wxPanel* panel = new wxPanel(this, wxID_ANY);
        wxBoxSizer* panelSizer = new wxBoxSizer(wxVERTICAL);

        wxStaticBoxSizer* rdsSizer = new wxStaticBoxSizer(
            new wxStaticBox(panel, wxID_ANY, wxGetTranslation("RDS details")), wxVERTICAL);
        wxFlexGridSizer* rdsGrid = CreateGrid(3);
        rdsGrid->AddGrowableCol(1, 0);
        AddLabel(panel, rdsGrid, wxGetTranslation("PS:"));
        AddText(panel, rdsGrid);
        AddButton(panel, rdsGrid, wxGetTranslation("Send"), wxALL);
        AddLabel(panel, rdsGrid, wxGetTranslation("Delay:"));
        const wxString delays[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
        rdsGrid->Add(new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  WXSIZEOF(delays), delays),
                     0, wxEXPAND | wxALL, kBorder);
        rdsGrid->Add(0, 0, 1, wxALL, kBorder);
        rdsGrid->Add(0, 0, 0, 0, kBorder);
        wxBoxSizer* modeSizer = new wxBoxSizer(wxHORIZONTAL);
        modeSizer->Add(new wxRadioButton(panel, wxID_ANY, wxGetTranslation("Split PS"),
                                         wxDefaultPosition, wxDefaultSize, wxRB_GROUP),
                       0, wxRIGHT, kBorder);
        modeSizer->Add(new wxRadioButton(panel, wxID_ANY, wxGetTranslation("Scroll PS")), 0,
                       wxLEFT, kBorder);
        rdsGrid->Add(modeSizer, 0, wxEXPAND | wxALL, kBorder);
        rdsGrid->Add(0, 0, 0, 0, kBorder);
        AddLabel(panel, rdsGrid, wxGetTranslation("RT:"));
        AddText(panel, rdsGrid);
        AddButton(panel, rdsGrid, wxGetTranslation("Send"), wxALL);
        AddLabel(panel, rdsGrid, wxGetTranslation("Static text:"));
        AddText(panel, rdsGrid);
        rdsSizer->Add(rdsGrid, 0, wxEXPAND, kBorder);
        panelSizer->Add(rdsSizer, 0, wxEXPAND | wxALL, kBorder);

        wxStaticBoxSizer* songSizer = new wxStaticBoxSizer(
            new wxStaticBox(panel, wxID_ANY, wxGetTranslation("Display Current Song")),
            wxVERTICAL);
        wxFlexGridSizer* songGrid = CreateGrid(3);
        songGrid->Add(0, 0, 1, wxALL, kBorder);
        songGrid->Add(new wxCheckBox(panel, wxID_ANY, wxGetTranslation("Send the current song")),
                      0, wxALL, kBorder);
        songGrid->Add(0, 0, 1, wxALL, kBorder);
        AddLabel(panel, songGrid, wxGetTranslation("Field to use:"));
        songGrid->Add(new wxRadioButton(panel, wxID_ANY, wxGetTranslation("Send to PS"),
                                        wxDefaultPosition, wxDefaultSize, wxRB_GROUP),
                      0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, kBorder);
        songGrid->Add(new wxRadioButton(panel, wxID_ANY, wxGetTranslation("Send to RT")), 0,
                      wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, kBorder);
        songSizer->Add(songGrid, 0, wxEXPAND, kBorder);
        panelSizer->Add(songSizer, 0, wxEXPAND | wxALL, kBorder);

        wxStaticBoxSizer* comSizer = new wxStaticBoxSizer(
            new wxStaticBox(panel, wxID_ANY, wxGetTranslation("COM Settings")), wxHORIZONTAL);
        wxFlexGridSizer* comGrid = CreateGrid(2);
        AddLabel(panel, comGrid, wxGetTranslation("COM Port:"));
        wxComboBox* port = new wxComboBox(panel, wxID_ANY, "COM1", wxDefaultPosition,
                                          wxSize(kComboWidth, -1), 0, nullptr, 0);
        for (const char* name : {"COM1", "COM2", "COM3", "COM4", "COM5"})
            port->Append(name);
        comGrid->Add(port, 0, wxALL, kBorder);
        AddLabel(panel, comGrid, wxGetTranslation("Protocol:"));
        const wxString protocols[] = {"Pcs-Electronics", "Pira", "UECP"};
        wxChoice* protocol = new wxChoice(panel, wxID_ANY, wxDefaultPosition,
                                          wxSize(kComboWidth, -1), WXSIZEOF(protocols), protocols);
        protocol->SetSelection(0);
        comGrid->Add(protocol, 0, wxALL, kBorder);
        const int comWidth = std::max(kComboWidth, protocol->GetBestSize().GetWidth());
        port->SetMinSize(wxSize(comWidth, -1));
        protocol->SetMinSize(wxSize(comWidth, -1));
        comSizer->Add(comGrid, 1, wxEXPAND, kBorder);
        panelSizer->Add(comSizer, 0, wxEXPAND | wxALL, kBorder);

        wxBoxSizer* buttonSizer = new wxBoxSizer(wxHORIZONTAL);
        AddButton(panel, buttonSizer, wxGetTranslation("Connect"), wxALL);
        AddButton(panel, buttonSizer, wxGetTranslation("Test connection"), wxALL);
        panelSizer->Add(buttonSizer, 0, wxALIGN_CENTER_HORIZONTAL, kBorder);

        panel->SetSizer(panelSizer);
        panel->Layout();
        panelSizer->Fit(panel);
        frameSizer->Add(panel, 1, wxEXPAND, kBorder);
        SetSizer(frameSizer);
        Layout();
    }

    void CreateMenus()
    {
        wxMenuBar* bar = new wxMenuBar(0);
        wxMenu* file = new wxMenu;
        AddItem(file, wxGetTranslation("&Save Settings"), "Ctrl+S");
        AddItem(file, wxGetTranslation("&Hide window"), "Ctrl+H");
        file->AppendSeparator();
        AddItem(file, wxGetTranslation("&Exit"), "Alt+F4");
        bar->Append(file, wxGetTranslation("&File"));
        wxMenu* language = new wxMenu;
        language->AppendRadioItem(wxID_ANY, "English");
        language->AppendRadioItem(wxID_ANY, wxString::FromUTF8("Español"));
        bar->Append(language, wxGetTranslation("&Language"));
        wxMenu* help = new wxMenu;
        AddItem(help, wxGetTranslation("&Contents"), "F1");
        help->Append(wxID_ANY, wxGetTranslation("&About..."));
        bar->Append(help, "&Help");
        SetMenuBar(bar);
    }
};

class SameControlsApp : public wxApp
{
public:
    bool OnInit() override
    {
        bool spanish = false;
        for (int i = 1; i < argc; ++i)
        {
            spanish = spanish || argv[i] == "es";
            if (argv[i] == "--count-paints")
                m_counter = std::make_unique<PaintCounter>(2000);
        }
        if (spanish)
        {
            // The packs sit in the build folder's Lang, one level above this program.
            wxFileName packs(wxStandardPaths::Get().GetExecutablePath());
            packs.RemoveLastDir();
            wxLocale::AddCatalogLookupPathPrefix(packs.GetPath() + "/Lang");
            // The catalogs only, as the program loads them on a system without a Spanish
            // locale: the toolkit's search for one is no cost of the window.
            wxTranslations* translations = new wxTranslations;
            wxTranslations::Set(translations);
            translations->SetLanguage(
                wxLocale::GetLanguageInfo(wxLANGUAGE_SPANISH)->GetCanonicalWithRegion());
            translations->AddStdCatalog();
            translations->AddCatalog("messages");
        }
        (new SameControlsFrame)->Show(true);
        return true;
    }

    int OnExit() override
    {
        m_counter.reset();
        return wxApp::OnExit();
    }

private:
    std::unique_ptr<PaintCounter> m_counter;
};
}

wxIMPLEMENT_APP(SameControlsApp);
