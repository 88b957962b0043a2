#include "app/App.h"
#include "platform/HelpBook.h"
#include "ui/HelpBookDamaged.h"
#include "ui/MainFrame.h"

void MainFrame::OnHelpContents(wxCommandEvent&)
{
    if (HelpBookController* help = wxGetApp().GetHelpController())
        if (!help->DisplayContents() && help->IsBookDamaged())
            ShowHelpBookDamaged(help->GetBookPath());
}

void MainFrame::OnAbout(wxCommandEvent&)
{
    const wxString charset = m_station.GetLinkSettings().charset == TextCharset::Rds
                                 ? wxGetTranslation("the RDS table (rds)")
                                 : wxGetTranslation("ISO-8859-1 (latin1)");
    wxMessageBox(wxGetTranslation("Telvio 1.1\n"
                                  "Written for the radio engineers who keep stations on air.\n"
                                  "\n"
                                  "\n"
                                  "Made by Melvank.") +
                     "\n\n" +
                     wxString::Format(wxGetTranslation("Texts go to the encoder in %s."), charset),
                 wxTheApp->GetAppName(), wxOK | wxICON_INFORMATION);
}

void MainFrame::OnQuit(wxCommandEvent&)
{
    Close(false);
}
