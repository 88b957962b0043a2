#include "app/App.h"
#include "platform/HelpBook.h"
#include "ui/MainFrame.h"

void MainFrame::OnHelpContents(wxCommandEvent&)
{
    if (HelpBookController* help = wxGetApp().GetHelpController())
        help->DisplayContents();
}

void MainFrame::OnAbout(wxCommandEvent&)
{
    wxMessageBox(wxGetTranslation("Telvio 1.1\n"
                                  "Written for the radio engineers who keep stations on air.\n"
                                  "\n"
                                  "\n"
                                  "Made by Melvank."),
                 wxTheApp->GetAppName(), wxOK | wxICON_INFORMATION);
}

void MainFrame::OnQuit(wxCommandEvent&)
{
    Close(false);
}
