#include "engine/languages/HelpPages.h"
#include "engine/languages/HelpViewerChoice.h"
#include "desktop/HelpBook.h"
#include "desktop/ScreenReaderWatch.h"
#include "desktop/WebBrowser.h"
#include "ui/HelpBookDamaged.h"
#include "ui/MainFrame.h"

void MainFrame::OnHelpContents(wxCommandEvent&)
{
    HelpBookController* help = m_setup.help;
    if (!help)
        return;
    // The built-in viewer shows a screen reader nothing, so its reader gets the same page in
    // the web browser. A system that leaves out /usr/share/doc has no pages, and a desktop may
    // have no browser: the book is shown then all the same.
    const bool screenReaderOn = m_setup.screenReader && m_setup.screenReader->IsScreenReaderOn();
    if (ChooseHelpViewer(m_setup.run.settings.helpViewer, screenReaderOn) == HelpViewer::Browser)
    {
        const wxString page = FindHelpStartPage(help->GetBookPath());
        if (!page.empty())
        {
            if (OpenInWebBrowser(LocalFileUrl(page)))
                return;
            // The viewer below is what a screen reader cannot read: where the pages are lets
            // its user open them some other way.
            wxMessageBox(DescribeHelpPagesWithoutBrowser(page), wxTheApp->GetAppName(),
                         wxOK | wxICON_INFORMATION, this);
        }
    }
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
