#include "ui/MainFrame.h"

#include <algorithm>

#include <wx/combobox.h>
#include <wx/statbox.h>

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

// Makes a single-line text box at least one line of its own font high plus the frame the theme
// draws around a line of text. wxGTK takes an entry's height from GTK before the theme has styled
// it, and that height does not follow the desktop font (with 18 pt it is 21 pixels for a
// 29-pixel line), so rows that nothing else makes taller squashed their box. A button's height is
// measured right, so its frame stands for the entry's.
void FitTextBoxHeight(wxTextCtrl* box, const wxButton* framed)
{
    const int frame = framed->GetBestSize().GetHeight() - framed->GetCharHeight();
    const int height = std::max(box->GetBestSize().GetHeight(), box->GetCharHeight() + frame);
    box->SetMinSize(wxSize(-1, height));
}

wxStaticText* AddLabel(wxWindow* parent, wxFlexGridSizer* grid, const wxString& text)
{
    wxStaticText* label = new wxStaticText(parent, wxID_ANY, text);
    grid->Add(label, 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
    return label;
}
}

void MainFrame::CreateControls()
{
    wxBoxSizer* frameSizer = new wxBoxSizer(wxVERTICAL);
    wxPanel* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    wxBoxSizer* panelSizer = new wxBoxSizer(wxVERTICAL);

    // RDS details
    wxStaticBox* rdsBox = new wxStaticBox(panel, wxID_ANY, wxGetTranslation("RDS details"));
    wxStaticBoxSizer* rdsSizer = new wxStaticBoxSizer(rdsBox, wxVERTICAL);
    wxFlexGridSizer* rdsGrid = CreateGrid(3);
    rdsGrid->AddGrowableCol(1, 0);

    AddLabel(panel, rdsGrid, wxGetTranslation("PS:"));
    m_psText = new wxTextCtrl(panel, ID_PS_TEXT, wxEmptyString);
    rdsGrid->Add(m_psText, 0, wxEXPAND | wxALL, kBorder);
    m_sendPsButton = new wxButton(panel, ID_SEND_PS, wxGetTranslation("Send"));
    rdsGrid->Add(m_sendPsButton, 0, wxALL, kBorder);

    AddLabel(panel, rdsGrid, wxGetTranslation("Delay:"));
    const wxString delays[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    m_delay = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, WXSIZEOF(delays),
                           delays);
    rdsGrid->Add(m_delay, 0, wxEXPAND | wxALL, kBorder);
    rdsGrid->Add(0, 0, 1, wxALL, kBorder);

    rdsGrid->Add(0, 0, 0, 0, kBorder);
    wxBoxSizer* modeSizer = new wxBoxSizer(wxHORIZONTAL);
    m_splitPs = new wxRadioButton(panel, ID_SPLIT_PS, wxGetTranslation("Split PS"),
                                  wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    modeSizer->Add(m_splitPs, 0, wxRIGHT, kBorder);
    m_scrollPs = new wxRadioButton(panel, ID_SCROLL_PS, wxGetTranslation("Scroll PS"));
    modeSizer->Add(m_scrollPs, 0, wxLEFT, kBorder);
    rdsGrid->Add(modeSizer, 0, wxEXPAND | wxALL, kBorder);
    rdsGrid->Add(0, 0, 0, 0, kBorder);

    AddLabel(panel, rdsGrid, wxGetTranslation("RT:"));
    m_rtText = new wxTextCtrl(panel, ID_RT_TEXT, wxEmptyString);
    rdsGrid->Add(m_rtText, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    m_sendRtButton = new wxButton(panel, ID_SEND_RT, wxGetTranslation("Send"));
    rdsGrid->Add(m_sendRtButton, 0, wxALL, kBorder);

    AddLabel(panel, rdsGrid, wxGetTranslation("Static text:"));
    m_staticText = new wxTextCtrl(panel, ID_STATIC_TEXT, wxEmptyString);
    rdsGrid->Add(m_staticText, 0, wxEXPAND | wxALL, kBorder);

    for (wxTextCtrl* box : {m_psText, m_rtText, m_staticText})
        FitTextBoxHeight(box, m_sendPsButton);

    rdsSizer->Add(rdsGrid, 0, wxEXPAND, kBorder);
    panelSizer->Add(rdsSizer, 0, wxEXPAND | wxALL, kBorder);

    // Display Current Song
    wxStaticBox* songBox =
        new wxStaticBox(panel, wxID_ANY, wxGetTranslation("Display Current Song"));
    wxStaticBoxSizer* songSizer = new wxStaticBoxSizer(songBox, wxVERTICAL);
    wxFlexGridSizer* songGrid = CreateGrid(3);

    songGrid->Add(0, 0, 1, wxALL, kBorder);
    m_sendCurrent = new wxCheckBox(panel, ID_SEND_CURRENT, wxGetTranslation("Send the current song"));
    songGrid->Add(m_sendCurrent, 0, wxALL, kBorder);
    songGrid->Add(0, 0, 1, wxALL, kBorder);

    AddLabel(panel, songGrid, wxGetTranslation("Field to use:"));
    m_sendToPs = new wxRadioButton(panel, ID_SEND_TO_PS, wxGetTranslation("Send to PS"),
                                   wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    songGrid->Add(m_sendToPs, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, kBorder);
    m_sendToRt = new wxRadioButton(panel, ID_SEND_TO_RT, wxGetTranslation("Send to RT"));
    songGrid->Add(m_sendToRt, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, kBorder);

    songSizer->Add(songGrid, 0, wxEXPAND, kBorder);
    panelSizer->Add(songSizer, 0, wxEXPAND | wxALL, kBorder);

    // COM Settings
    wxStaticBox* comBox = new wxStaticBox(panel, wxID_ANY, wxGetTranslation("COM Settings"));
    wxStaticBoxSizer* comSizer = new wxStaticBoxSizer(comBox, wxHORIZONTAL);
    wxFlexGridSizer* comGrid = CreateGrid(2);

    AddLabel(panel, comGrid, wxGetTranslation("COM Port:"));
    m_comPort = new wxComboBox(panel, ID_COM_PORT, "COM1", wxDefaultPosition,
                               wxSize(kComboWidth, -1), 0, nullptr, 0);
    for (const char* port : {"COM1", "COM2", "COM3", "COM4", "COM5"})
        m_comPort->Append(port);
    comGrid->Add(m_comPort, 0, wxALL, kBorder);

    AddLabel(panel, comGrid, wxGetTranslation("Protocol:"));
    const wxString protocols[] = {"Pcs-Electronics", "Pira", "UECP"};
    m_protocol = new wxChoice(panel, ID_PROTOCOL, wxDefaultPosition, wxSize(kComboWidth, -1),
                              WXSIZEOF(protocols), protocols);
    m_protocol->SetSelection(0);
    comGrid->Add(m_protocol, 0, wxALL, kBorder);

    // 110 pixels hold "Pcs-Electronics" beside the arrow on Windows but not under GTK's larger
    // padding; the column widens as far as the longest name needs, port box included, so
    // neither is cut off and the two stay one column.
    const int comWidth = std::max(kComboWidth, m_protocol->GetBestSize().GetWidth());
    m_comPort->SetMinSize(wxSize(comWidth, -1));
    m_protocol->SetMinSize(wxSize(comWidth, -1));

    comSizer->Add(comGrid, 1, wxEXPAND, kBorder);
    panelSizer->Add(comSizer, 0, wxEXPAND | wxALL, kBorder);

    // Button row
    wxBoxSizer* buttonSizer = new wxBoxSizer(wxHORIZONTAL);
    wxButton* connectButton = new wxButton(panel, ID_CONNECT, wxGetTranslation("Disconnect"));
    // The label turns to "Disconnect" while connected and nothing lays the row out again then,
    // so the button is as wide as the longer of its two labels from the start.
    const int disconnectWidth = connectButton->GetBestSize().GetWidth();
    connectButton->SetLabel(wxGetTranslation("Connect"));
    connectButton->SetMinSize(
        wxSize(std::max(disconnectWidth, connectButton->GetBestSize().GetWidth()), -1));
    buttonSizer->Add(connectButton, 0, wxALL, kBorder);
    m_testButton = new wxButton(panel, ID_TEST_CONNECTION, wxGetTranslation("Test connection"));
    buttonSizer->Add(m_testButton, 0, wxALL, kBorder);
    panelSizer->Add(buttonSizer, 0, wxALIGN_CENTER_HORIZONTAL, kBorder);

    panel->SetSizer(panelSizer);
    panel->Layout();
    panelSizer->Fit(panel);
    frameSizer->Add(panel, 1, wxEXPAND, kBorder);
    SetSizer(frameSizer);
    Layout();
}
